// Kept apart from the floor's plain logic, which the fuzz targets build without the window layer.
#include "floor/FloorLogic.h"

#include "platform/com/Com.h"
#include "platform/ui/App.h"

namespace halvane {

void SetUpFramework(CWinApp& app) {
  AfxEnableControlContainer();
  app.Enable3dControls();
  app.LoadStdProfileSettings(0);
  app.SetDialogBkColor(RGB(0, 128, 0), RGB(255, 255, 0));
}

}  // namespace halvane
