// One keystroke in the code box as the user makes it: the completion over the 6721
// items, the whole chain of handlers through the window's view, and the repaint.
#include "ui/FormShell.h"
#include "ui/Unit1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace gbcode {
namespace {

class BenchShell : public FormShell {
public:
    void RunEvent(const std::function<void()>& handler) override { handler(); }
    void Terminate() override {}
    void ShowAbout() override {}
};

// Three keystrokes an iteration, each repainted: 1 completes to 1601 (the chain fills
// the other two fields), Backspace removes the completed rest (the chain clears them),
// Backspace empties the box.
void BM_CodeBoxKeystrokes(benchmark::State& state) {
    BenchShell shell;
    TForm1 form(shell);
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    for (auto _ : state) {
        for (const Qt::Key key : {Qt::Key_1, Qt::Key_Backspace, Qt::Key_Backspace}) {
            QTest::keyClick(form.ComboBox1, key);
            form.repaint();
        }
    }
    if (form.CodeText() != "") {
        state.SkipWithError("the code box did not end empty");
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_CodeBoxKeystrokes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gbcode

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
