#pragma once

#include <QBasicTimer>
#include <QMargins>
#include <QObject>

class QWidget;

namespace gbcode {

// The first placement of a top-level window: centred on the primary screen's full area,
// outer frame included, when it is first shown, and centred again once the window
// manager has framed it; afterwards the window stays where the user moves it. Owned by
// the window.
class FirstPlacement : public QObject {
public:
    explicit FirstPlacement(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A reading of the frame counts once it has held for this long.
    static constexpr int kSettleMs = 50;
    // The frame is watched for this long after the window is first shown.
    static constexpr int kWatchMs = 3000;

    void Look();
    void Stop();
    QMargins FrameMargins() const;
    void Centre();

    QWidget& window_;
    QMargins centredMargins_;
    QMargins lastReading_;
    QBasicTimer settle_;
    QBasicTimer watch_;
};

} // namespace gbcode
