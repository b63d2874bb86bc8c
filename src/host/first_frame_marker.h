#pragma once

class QWidget;

namespace host {

// For the cold-start benchmark: when NORVELANTA_REPORT_FIRST_FRAME is set,
// prints "first-frame" on a line of its own to standard output once `window`
// has painted its first frame, then nothing more. Without the variable it
// does nothing.
void reportFirstFrame(QWidget *window);

} // namespace host
