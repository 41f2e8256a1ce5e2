// gbcode for the start-up benchmark: the program itself, ending on its window's first
// paint.
#include "QuitOnFirstPaint.h"
#include "app/Shell.h"

#include <QWidget>

int main(int argc, char* argv[]) {
    return gbcode::Shell::Run(argc, argv, [](QWidget& window) {
        window.installEventFilter(new gbcode::QuitOnFirstPaint(&window));
    });
}
