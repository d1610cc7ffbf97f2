#include "floor/HalvaneApp.h"

#include <cstdio>
#include <new>
#include <string>

#include "floor/FloorLogic.h"
#include "floor/GameList.h"
#include "floor/HelpViewer.h"
#include "floor/MainFrm.h"
#include "outside/identity/CIDObj.h"
#include "platform/base/CodePage.h"
#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/com/Com.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/Ui.h"
#include "services/ChatInterface.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"

#ifndef CFM_COLOR
#define CFM_COLOR 0x40000000
#define CFM_CHARSET 0x08000000
#define PFM_ALIGNMENT 0x00000008
#define PFA_LEFT 1
#define PFA_CENTER 3
#endif

CCIDObj* g_pFloorIdentity = nullptr;
CClientNetwork* g_pFloorNetwork = nullptr;
CClientMultimedia* g_pFloorMultimedia = nullptr;
CClientSettings* g_pFloorSettings = nullptr;
CChatInterface* g_pFloorChat = nullptr;

// Defined before the application object, so it outlives the object's destructor.
std::vector<GameRecord*> GameList;
CHalvaneApp theApp;

namespace {

CMainFrame* g_pFrame = nullptr;

HFONT StyleFont(int height, int width) {
  HFONT font = ::CreateFont(height, width, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  if (!font) font = ::CreateFont(height, width, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return font;
}

void BuildTextStyles(CCIDObj* identity, const CString& lang) {
  halvane::StyleValues v = halvane::StylesForLanguage(lang.str());
  identity->m_bDBCS = v.dbcs ? TRUE : FALSE;
  identity->m_TextStyle1.hFont = StyleFont(18, 14);
  identity->m_TextStyle2.hFont = StyleFont(20, 22);
  identity->m_TextStyle3.hFont = StyleFont(22, 10);
  for (CHARFORMAT* cf : {&identity->m_TextStyle1.cf, &identity->m_TextStyle2.cf, &identity->m_TextStyle3.cf}) {
    cf->dwMask = CFM_COLOR | CFM_CHARSET;
    cf->dwEffects = 0;
    cf->crTextColor = RGB(0, 0, 0);
    cf->bCharSet = BYTE(v.charSet);
  }
  identity->m_TextStyle1.pf.dwMask = PFM_ALIGNMENT;
  identity->m_TextStyle1.pf.wAlignment = v.style1Centred ? PFA_CENTER : PFA_LEFT;
  identity->m_TextStyle2.pf.dwMask = PFM_ALIGNMENT;
  identity->m_TextStyle2.pf.wAlignment = PFA_LEFT;
}

}  // namespace

CHalvaneApp::CHalvaneApp() : CWinApp("Halvane") {
  g_pFloorIdentity = new (std::nothrow) CCIDObj;
  if (g_pFloorIdentity) {
    g_pFloorIdentity->SetModuleID(9999);
    g_pFloorIdentity->SetModuleName("Halvane");
  }
  g_pFloorNetwork = nullptr;
}

namespace {

// The floor does not start without these; the player is told which file is damaged (in
// English: the texts are in the pack).
BOOL RefuseToStart(const std::string& what, const std::string& why) {
  std::string text = "The casino's " + what + " could not be read: " + why + "\n\nPlease install the casino again.";
  std::fprintf(stderr, "Halvane: %s\n", text.c_str());
  ::MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
  return FALSE;
}

}  // namespace

BOOL CHalvaneApp::InitInstance() {
  // The common pack joins the program's chain here rather than at the loader's start, so that
  // a pack cut short is refused with a message instead of ending the program.
  std::string packError;
  if (!platform::base::OpenModule(platform::base::InstallDir() + "/Halrix.dll", &packError))
    return RefuseToStart("language pack", packError);
  if (!g_pFloorIdentity) return FALSE;
  if (!g_pFloorIdentity->IsLoaded()) return RefuseToStart("identity file", g_pFloorIdentity->GetLoadError());
  CString lang;
  lang.LoadString(11000);
  platform::base::SetCodePage(platform::base::CodePageForLanguage(lang.str()));
  BuildTextStyles(g_pFloorIdentity, lang);
  SetGlobalClasses(nullptr, nullptr, nullptr, g_pFloorIdentity, nullptr);

  g_pFloorNetwork = new (std::nothrow) CClientNetwork;
  g_pFloorChat = new (std::nothrow) CChatInterface;
  if (g_pFloorNetwork) g_pFloorNetwork->SetConnectionTimeout(900);
  g_pFloorMultimedia = new (std::nothrow) CClientMultimedia;
  CString root;
  root.Format("SOFTWARE\\%s\\%s", g_pFloorIdentity->GetAddress(0), g_pFloorIdentity->GetFullName());
  g_pFloorSettings = new (std::nothrow) CClientSettings(root);
  SetGlobalClasses(g_pFloorNetwork, g_pFloorMultimedia, g_pFloorSettings, g_pFloorIdentity, g_pFloorChat);

  // The help file the program names; the controls take its path for their Rules.
  static std::string helpFile;
  helpFile = platform::base::InstallDir() + "/Halvane.hlp";
  m_pszHelpFilePath = helpFile.c_str();
  // A control's Rules (WinHelp) open the floor's own viewer at the control's topic; a request
  // for the contents opens the floor's welcome topic, as the lobby's Help does.
  platform::ui::SetHelpViewer([](HWND owner, const platform::ui::HelpRequest& request) {
    CWnd* parent = owner ? CWnd::FromHandle(owner) : AfxGetMainWnd();
    OpenHelp(parent, request.file.c_str(), request.command == HELP_CONTEXT ? request.data : kLobbyHelpTopic);
  });

  if (!AfxOleInit()) return FALSE;
  halvane::SetUpFramework(*this);
  g_pFrame = new (std::nothrow) CMainFrame;
  if (!g_pFrame) return FALSE;
  m_pMainWnd = g_pFrame;
  if (!g_pFrame->CreateFrame()) {
    m_pMainWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

int CHalvaneApp::ExitInstance() {
  if (g_pFrame) {
    if (g_pFrame->m_hWnd) g_pFrame->DestroyWindow();
    delete g_pFrame;
    g_pFrame = nullptr;
    m_pMainWnd = nullptr;
  }
  return CWinApp::ExitInstance();
}

CHalvaneApp::~CHalvaneApp() {
  // The library's pointers go first, so nothing reaches an object being deleted.
  SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
  delete g_pFloorIdentity;
  g_pFloorIdentity = nullptr;
  delete g_pFloorNetwork;
  g_pFloorNetwork = nullptr;
  if (g_pFloorChat) {
    g_pFloorChat->Terminate();
    delete g_pFloorChat;
    g_pFloorChat = nullptr;
  }
  delete g_pFloorMultimedia;
  g_pFloorMultimedia = nullptr;
  delete g_pFloorSettings;
  g_pFloorSettings = nullptr;
  ClearGameList();
}

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
