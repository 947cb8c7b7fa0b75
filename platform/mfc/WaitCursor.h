// The process's wait-cursor count, which CWinApp::DoWaitCursor and, without
// an application, AfxDoWaitCursor step.  Private to the class library.
#pragma once

namespace platform::mfc {

// 1 adds one (the hourglass shows), -1 removes one (the cursor from before
// comes back at zero), 0 shows the hourglass again while the count is up.
void StepWaitCursor(int nCode);

}  // namespace platform::mfc
