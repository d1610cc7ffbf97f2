/*
 * Runs one game table as a control inside the floor's window. WM_CREATE builds the child windows
 * from the GameDefinition and leaves the table disabled; WM_GAME_START then brings the services,
 * which become the globals used here, so they are tested for null. Account commands pass through
 * OnCommand and DoLogin, which set the rack and the balance from the server's reply. A round's
 * request goes to m_round through StartRoundStep, and its result returns as WM_GAME_RESULT to
 * OnGameResult. Waits and dialogs can let messages in, so several methods test their window again
 * afterwards.
 */
#include "games/framework/GameCtrl.h"

#include <string>

#include "outside/identity/CIDObj.h"
#include "platform/base/Paths.h"
#include "platform/media/Sound.h"
#include "platform/res/Resources.h"
#include "services/ClientMessage.h"
#include "services/ClientMoney.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;

namespace {

CString Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return CString(text.c_str());
}

// Text `id` formatted with one text argument (the pack's format is checked first).
CString TextWith(UINT id, const CString& arg) {
  CString out;
  out.Format(Text(id), static_cast<const char*>(arg));
  return out;
}

}  // namespace

namespace {

// Stand-ins for the pieces a definition left out: the control then refuses to start, and
// nothing of another game is shown meanwhile.
const ChipsBuild kNoChips{kDollarChips, {}, {nullptr, nullptr, nullptr, nullptr}, 0, ""};
// The single record is already the end record, so SpotCount gives 0 and a hit test finds nothing.
const SpotRecord kNoSpots[1] = {{-1, -1, -1, -1, -1, -1, 0, {0, 0, 0, 0}, 0, nullptr, -1}};
const FieldBuild kNoField{kNoSpots, "", MaxRule::Total, false};
const LimitsBuild kNoLimits{{0, 0, 0, 0}, {0, 0}, {0, 0}, "", nullptr, 0};

const ChipsBuild& ChipsOf(const GameDefinition& d) { return d.chips ? *d.chips : kNoChips; }
// A field without a spot table is replaced as well, because the spot loops read the first record
// without a null test.
const FieldBuild& FieldOf(const GameDefinition& d) { return d.field && d.field->spots ? *d.field : kNoField; }
const LimitsBuild& LimitsOf(const GameDefinition& d) { return d.limits ? *d.limits : kNoLimits; }
// The message line takes its x and y, then its width and height.
CRect LineRect(const GameDefinition& d) {
  // A rectangle written as 10, 20, 110, 45 becomes x 10, y 20, width 100, height 25.
  const RECT& r = d.messageLine.rect;
  return CRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// Sets up the parts without making a window. A faulty definition is only recorded in m_strFault:
// CreateTable then builds nothing, and OnGameStart shows the text and asks to be closed.
CGameCtrl::CGameCtrl(const GameDefinition& def)
    : m_Chips(ChipsOf(def)),
      m_Field(FieldOf(def)),
      m_Limits(LimitsOf(def)),
      m_rcLine(LineRect(def)),
      m_Line(def.messageLine.chars, &m_rcLine),
      m_dialogs(ClientServicesDialogs()),
      m_nTableMin(def.tableMin),
      m_nTableMax(def.tableMax),
      m_def(def),
      m_strFault(casino::framework::DefinitionFault(def)) {
  InitializeIIDs(nullptr, nullptr);
  // The callbacks hold `this`, so they are good only while the control lives. The rack may report
  // money before the money window exists, hence the handle test.
  m_Chips.m_fnMoney = [this](double dollars) {
    if (m_Money.m_hWnd) m_Money.UpdateWindow(dollars);
  };
  // One cents account: the settlement writes the control's, the display reads it.
  m_Chips.m_pCentsAccount = &m_nCentsAccount;
  m_Field.m_fnWarn = [this](const std::string& text) { ShowLine(CString(text.c_str()), RGB(255, 0, 0)); };
  m_Chips.m_fnInform = [this](UINT text, UINT caption) { ShowMessage(Text(text), Text(caption), MB_ICONINFORMATION); };
}

void CGameCtrl::ShowLine(const CString& text, COLORREF colour) {
  if (!m_Line.m_hWnd) return;
  m_strLine = text;
  // DisplayMessage gets a writable local copy, so m_strLine stays untouched.
  std::string copy = text.str();
  m_Line.DisplayMessage(copy.data(), colour);
}

int CGameCtrl::CreateTable() {
  if (!m_strFault.empty()) return 0;  // the start-up says why
  const GameDefinition& d = m_def;
  m_Background.LoadBitmapA(d.tablePicture);
  // Without a loaded picture the children get a null background, and OnDraw fills the table with
  // plain green.
  CDibBitmap* bg = m_Background.Section() ? &m_Background : nullptr;
  auto make = [&](auto& wnd, const RECT& r) { return wnd.Create(this, r.left, r.top, r.right, r.bottom, bg); };
  make(m_Chips, d.rackRect);
  if (HasField()) {
    make(m_Field, d.fieldRect);
    m_Chips.SetField(&m_Field);
    // Needs the rack's window handle, so the rack has to be made before the field is linked to it.
    m_Field.SetChipsWindow(m_Chips.m_hWnd);
    m_Field.SetCentsChips(IsCentsBuild(d.chips->values));
  }
  // The cents builds hold the quarters as chips: the display adds only what lies below.
  m_Money.SetCentsChips(IsCentsBuild(d.chips->values) ? 1 : 0);
  m_Money.CreateMoneyWindow(this, CRect(d.moneyRect), bg);
  if (d.limits) make(m_Limits, d.plaqueRect);
  m_Line.CreateMsgWindow(this, d.messageLine.font, bg);
  for (int i = 0; i < d.buttonCount; ++i) {
    const GameButtonDef& def = d.buttons[i];
    auto b = std::make_unique<CDibBitmapButton>();
    // The button starts with no size; SizeToContent sets it once the picture is loaded.
    RECT r{def.at.x, def.at.y, def.at.x, def.at.y};
    // A button that cannot be made is left out and the table still comes up, so code that asks
    // GameButton for it must expect null.
    if (!b->Create("", kOwnerDrawButton, r, this, UINT(def.id))) continue;
    b->LoadButton(def.picture, 15, 0, 0);
    b->SizeToContent();
    // Game buttons start disabled; enabling them is up to the game.
    b->EnableWindow(FALSE);
    m_buttons.push_back(std::move(b));
  }
  return OnCreateTable();
}

CDibBitmapButton* CGameCtrl::GameButton(int id) {
  // The pointer still belongs to m_buttons. A button whose window is gone counts as missing.
  for (auto& b : m_buttons)
    if (b && b->m_hWnd && b->GetDlgCtrlID() == id) return b.get();
  return nullptr;
}

CGameCtrl::~CGameCtrl() {
  // No thread may still read the table when its objects go.
  m_round.Stop(10000);
  if (m_def.closesMciDevices) {
    // MCI_WAIT holds each call until the command is done, so the stop has finished before the
    // close.
    mciSendCommand(m_nMciDevice, MCI_STOP, MCI_WAIT, 0);
    mciSendCommand(m_nMciDevice, MCI_CLOSE, MCI_WAIT, 0);
    m_nMciDevice = UINT(MCI_ALL_DEVICE_ID);
  }
}

// ---- start-up and leaving ------------------------------------------------------------------

LRESULT CGameCtrl::OnGameStart(WPARAM wParam, LPARAM lParam) {
  ProcessObjects process{g_pMultimedia, g_pNetwork, g_pSettings, g_pIdentity, g_pChat};
  // lParam is used as a start block only after this check has not ignored the message.
  StartCheck check = CheckGameStart(wParam, lParam, process);
  if (check == StartCheck::Ignored) return 0;
  auto* block = reinterpret_cast<GameStartBlock*>(lParam);
  m_pStartBlock = block;
  m_pApp = block->pApp;
  // Must come before the next steps: CreateToolbar looks up the Friend offer through g_pNetwork,
  // and StartAppServices uses g_pMultimedia.
  SetGlobalClasses(block->pNetwork, block->pMultimedia, block->pSettings, block->pCCIDObj, block->pChat);
  block->pCCIDObj->SetModuleID(m_def.moduleId);
  block->pCCIDObj->SetModuleName(m_def.moduleName);
  CreateToolbar(m_def.moduleName);
  StartAppServices();

  if (check == StartCheck::NoFloorName || !m_strFault.empty()) {
    // A definition that cannot make a table names what it lacks.
    const CString text(m_strFault.empty() ? "Internal startup failure..." : m_strFault.c_str());
    // This path returns before EnableWindow(TRUE), so a table that cannot start stays disabled
    // while the posted close is on its way.
    ShowMessage(text, CString("Unable to start client:"), MB_ICONHAND | MB_OK);
    RequestClose();
    return 0;
  }
  // The dialog runs only when the block says no connection was made yet. Its answer is stored in
  // the block, and anything but 1 lets the table open without a connection.
  if (block->bEstablished == 0) {
    block->bEstablished = RunModal([this] { return m_dialogs.establish ? m_dialogs.establish() : 0; });
  }
  if (block->bEstablished == 1) LoadTableLimits();

  EnableWindow(TRUE);
  Invalidate(FALSE);
  UpdateWindow();
  if (m_def.minKey) m_Limits.SetLimits(m_nTableMin, m_nTableMax);

  OnStarting();
  // The name is emptied first, so DoLogin has no earlier player's rack to save.
  m_strUser = "";
  if (m_bConnected) {
    DoLogin(0, 1);
  } else {
    EnableToolbarButton(ID_TOOLBAR_CASHOUT, FALSE);
  }
  // DoLogin sets the maximum only after a successful log-in; this covers a failed or skipped one.
  m_Field.SetMaxBet(m_nTableMax);
  UpdateWindow();
  PrepareFirstRound();
  if (g_pMultimedia && OpensWithSound()) g_pMultimedia->PlayResourceSound(kSoundTableOpen, 0, 1);
  m_bStarted = true;
  return 0;
}

void CGameCtrl::RequestClose() {
  HWND parent = ::GetParent(m_hWnd);
  // Posted to the parent, so the handler that asked for the close can finish before the table
  // goes.
  if (parent) ::PostMessage(parent, WM_FLOOR_GAMECLOSED, 0, 0);
}

void CGameCtrl::StartAppServices() {
  if (g_pMultimedia) g_pMultimedia->StartAppServices();
}

void CGameCtrl::FinishAppServices() {
  if (g_pMultimedia) g_pMultimedia->FinishAppServices();
  // Stores the rack while m_strUser still names its owner; with nobody logged in it does nothing.
  SaveUserChips();
}

// ---- toolbar and account commands ------------------------------------------------------------

CDibBitmapButton* CGameCtrl::ToolbarButton(int id) {
  for (int i = 0; i < 8; ++i) {
    // kToolbarButtons and m_toolbar share their index. Null stands for an unknown id, a button
    // that was left out and one whose window is gone.
    if (kToolbarButtons[i].id == id) return m_toolbar[i] && m_toolbar[i]->m_hWnd ? m_toolbar[i].get() : nullptr;
  }
  return nullptr;
}

void CGameCtrl::EnableToolbarButton(int id, BOOL enable) {
  if (CDibBitmapButton* b = ToolbarButton(id)) b->EnableWindow(enable);
}

int CGameCtrl::CreateToolbar(const char*) {
  // A second start-up builds the strip again instead of stacking a second one on it.
  for (auto& b : m_toolbar) {
    if (b && b->m_hWnd) b->DestroyWindow();
    b.reset();
  }
  std::string layoutText;
  platform::res::LoadText(kTextToolbarLayout, layoutText);
  ToolbarLayout layout = ParseToolbarLayout(layoutText);

  // Stays false without a network or a saved reply, and the Friend button is then left out.
  bool friendOffered = false;
  if (g_pNetwork) {
    CString value;
    CString* saved = g_pNetwork->GetSavedResponse();
    if (saved && g_pNetwork->GetVariable(CString("sFriend"), &value, saved)) friendOffered = FriendOffered(value.str());
  }
  std::string folder = m_def.toolbarFolder ? m_def.toolbarFolder : "";
  int ok = 1;
  for (int i = 0; i < 8; ++i) {
    const ToolbarButtonDef& def = kToolbarButtons[i];
    std::string picture = folder + def.picture;
    // Leaving the slot empty is no error, so `ok` keeps its value, and the other buttons keep
    // their index and position.
    if (def.id == ID_TOOLBAR_FRIEND && (!friendOffered || !platform::base::FileExists(picture))) continue;
    auto button = std::make_unique<CDibBitmapButton>();
    RECT rect{layout.left[i], layout.top, layout.left[i], layout.top};
    if (!button->Create("", kOwnerDrawButton, rect, this, UINT(def.id))) {
      ok = 0;
      continue;
    }
    // A missing picture lowers the return value, but the button is kept and can still be used.
    if (!button->LoadButton(picture.c_str(), 15, 0, 0)) ok = 0;
    button->SizeToContent();
    // Cash-out waits for chips: a log-in with a balance or a purchase enables it.
    if (def.id == ID_TOOLBAR_CASHOUT) button->EnableWindow(FALSE);
    m_toolbar[i] = std::move(button);
  }
  return ok;
}

void CGameCtrl::LoadTableLimits() {
  if (m_def.minKey && m_def.maxKey && g_pNetwork) {
    CString* saved = g_pNetwork->GetSavedResponse();
    const char* keys[2] = {m_def.minKey, m_def.maxKey};
    // Starts from the present limits, so a reply with one value is judged against the other one in
    // force. A new maximum of 5 with a present minimum of 10 fails the test below, and both limits
    // stay.
    int limits[2] = {m_nTableMin, m_nTableMax};
    for (int i = 0; i < 2; ++i) {
      CString text;
      if (!saved || !g_pNetwork->GetVariable(CString(keys[i]), &text, saved)) continue;  // the old value stays
      std::optional<int> value = m_def.centsLimits ? ParseLimitCents(text.str()) : ParseLimitDollars(text.str());
      if (value) limits[i] = *value;
    }
    // Limits that no table can have (negative, the minimum above the maximum, beyond any
    // balance) are a bad reply: the table keeps its own.
    const int top = m_def.centsLimits ? kMaxReplyCents : kMaxReplyCents / 100;
    if (limits[0] >= 0 && limits[0] <= limits[1] && limits[1] <= top) {
      m_nTableMin = limits[0];
      m_nTableMax = limits[1];
    }
  }
  // Set whether or not usable limits were found. DoLogin relies on this after a late connection,
  // and the start block is brought up to date with it.
  m_bConnected = 1;
  if (m_pStartBlock) m_pStartBlock->bEstablished = 1;
}

// Takes the focus and brackets the dialog with PreModalDialog and PostModalDialog, which must stay
// paired. Callers give 0 as the result when the dialog they need is not installed.
int CGameCtrl::RunModal(const std::function<int()>& dialog) {
  SetFocus();
  PreModalDialog();
  int result = dialog();
  PostModalDialog();
  return result;
}

int CGameCtrl::ShowMessage(const CString& text, const CString& caption, UINT flags) {
  SetFocus();
  HWND owner = PreModalDialog();
  // An installed message function replaces the system box; without one, the window returned by
  // PreModalDialog owns the box.
  int r = m_dialogs.message ? m_dialogs.message(text, caption, flags) : ::MessageBox(owner, text, caption, flags);
  PostModalDialog();
  return r;
}

BOOL CGameCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != DBN_CLICK) return COleControl::OnCommand(wParam, lParam);
  int id = LOWORD(wParam);
  CDibBitmapButton* button = ToolbarButton(id);
  // Ids outside the toolbar's range belong to the game: they are noted in m_nStage and passed on
  // to the base class.
  if (id < ID_TOOLBAR_BUY || id > ID_TOOLBAR_FRIEND) {
    m_nStage = id;
    return COleControl::OnCommand(wParam, lParam);
  }
  if (!button) return TRUE;
  m_nStage = id;
  button->Deactivate();
  switch (id) {
    case ID_TOOLBAR_BUY: {
      // Buying needs a player; if nobody logs in now, the command ends here.
      if (m_strUser.IsEmpty() && !DoLogin(0, 1)) return TRUE;
      int ones = 0, fives = 0, tens = 0;
      int r = RunModal([&] {
        return m_dialogs.buy ? m_dialogs.buy(&ones, &fives, &tens, &m_nCardStatus, &m_strUser) : 0;
      });
      // Above 0 means chips were bought, below 0 asks for a new log-in under the same name, and 0
      // changes nothing. In a cents build, 3 ones, 1 five and 2 tens become three $1 and five $5
      // coins, still 28 dollars.
      if (r > 0) {
        // Coins of 25c, $1 and $5: the dollars bought come as $1 coins, a ten as two fives.
        if (IsCentsBuild(m_Chips.Values()))
          m_Chips.SetChipCounts(0, ones, fives + 2 * tens, -1, 1);
        else
          m_Chips.SetChipCounts(ones, fives, tens, -1, 1);
        if (ones > 0 || fives > 0 || tens > 0) EnableToolbarButton(ID_TOOLBAR_CASHOUT, TRUE);
      } else if (r < 0) {
        DoLogin(1, 0);
      }
      return TRUE;
    }
    case ID_TOOLBAR_CASHOUT: {
      ChipCounts c;
      m_Chips.GetChipCounts(&c.ones, &c.fives, &c.tens, &c.free);
      // Free chips do not count here: a rack holding nothing else has nothing to cash out.
      if (c.ones + c.fives + c.tens <= 0 || m_strUser.IsEmpty()) return TRUE;
      const ChipValues& values = m_Chips.Values();
      double value = MoneyValue(c, values);
      // The dialog expects dollars, while a cents build counts its rack in cents.
      if (IsCentsBuild(values)) value /= 100.0;
      int r = RunModal([&] { return m_dialogs.cashout ? m_dialogs.cashout(value, &m_strUser) : 0; });
      if (r != 1) return TRUE;
      int amount = -1;
      // A reply without the balance left says nothing about the rack: it stays as it is.
      // So does a balance beyond any a reply may give.
      if (!g_pNetwork || !g_pNetwork->GetVariable(CString("iAmount"), &amount) || amount < 0 ||
          amount > kMaxReplyCents)
        return TRUE;
      ShowBalance(amount);
      // The rack is rebuilt from the balance left, not reduced by the amount paid. In a dollar
      // build 1234 cents become 12 dollars of chips.
      m_Chips.SetChipCounts(0, 0, 0, -1, 0);
      int chips = IsCentsBuild(values) ? amount : amount / 100;
      m_Chips.AddChips(chips);
      if (m_Chips.GetValue(1) == 0) EnableToolbarButton(ID_TOOLBAR_CASHOUT, FALSE);
      // The rack now stands for the whole balance, so chips still on the field would come on top
      // of it.
      if (HasField()) m_Field.ClearBets();
      OnCashedOut();
      return TRUE;
    }
    case ID_TOOLBAR_EXIT:
      RequestClose();
      return TRUE;
    case ID_TOOLBAR_LOGIN: {
      bool nobody = m_strUser.IsEmpty();
      if (!nobody) {
        int answer = ShowMessage(TextWith(kTextLogInAsAnother, m_strUser), Text(kTextCasinoCaption), MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES) return TRUE;
      }
      // The last user's name is offered only when nobody was logged in; someone changing players
      // starts with an empty name.
      DoLogin(0, nobody ? 1 : 0);
      return TRUE;
    }
    case ID_TOOLBAR_SETTINGS:
      RunModal([&] { return m_dialogs.options ? m_dialogs.options() : 0; });
      return TRUE;
    case ID_TOOLBAR_RULES: {
      HWND frame = ::GetParent(m_hWnd);
      RECT r{};
      if (frame) ::GetWindowRect(frame, &r);
      ::SetCursorPos((r.right - r.left) / 2, (r.bottom - r.top) * 2 / 3);
      SetFocus();
      ::WinHelp(frame, m_pApp ? m_pApp->m_pszHelpFilePath : nullptr, HELP_CONTEXT, m_def.helpContext);
      return TRUE;
    }
    case ID_TOOLBAR_CONTACT: {
      CString message;
      int r = RunModal([&] { return m_dialogs.contact ? m_dialogs.contact(&m_strUser, &message) : 0; });
      // The dialog leaves its outcome in `message`, and an empty one shows no box. Result 0 picks
      // the failure caption.
      if (!message.IsEmpty()) ShowMessage(message, Text(r == 0 ? kTextContactFailed : kTextContactSent), MB_ICONINFORMATION);
      return TRUE;
    }
    case ID_TOOLBAR_FRIEND:
      if (m_strUser.IsEmpty() && !DoLogin(0, 1)) return TRUE;
      SetFocus();  // the one dialog that runs without the modal bracket
      if (m_dialogs.friendDialog) m_dialogs.friendDialog(&m_strUser);
      return TRUE;
  }
  return TRUE;
}

// ---- log-in and chips --------------------------------------------------------------------------

int CGameCtrl::DoLogin(int reLogin, int offerLastUser) {
  CString message;
  UINT caption = kTextLoginFailed;
  // The rack is stored under the player's name, so this must happen before the name is emptied or
  // replaced.
  if (!m_strUser.IsEmpty()) SaveUserChips();
  // A repeated log-in keeps the name, so the dialog opens for the same player.
  if (!reLogin) m_strUser = "";
  if (g_pNetwork) {
    CString empty;
    // An empty connection ID replaces the earlier one before the new log-in runs.
    g_pNetwork->SetConnID(&empty);
  }
  if (!m_bConnected) {
    int r = RunModal([&] { return m_dialogs.establish ? m_dialogs.establish() : 0; });
    // LoadTableLimits also sets m_bConnected, which the next test reads, so a connection made here
    // leads straight on to the log-in.
    if (r == 1) LoadTableLimits();
  }
  int result = 0;
  if (m_bConnected) {
    // The stored name goes into m_strUser for the dialog to show; a failed log-in empties it again
    // below.
    if (offerLastUser && g_pSettings) g_pSettings->GetSetting("Misc", "LastUser", m_strUser);
    m_nCentsAccount = 0;
    int balanceCents = 0;
    result = RunModal([&] {
      return m_dialogs.login ? m_dialogs.login(&balanceCents, &m_strUser, &message, &m_nCardStatus,
                                               m_def.loginLetter, reLogin)
                             : 0;
    });
    const ChipValues& values = m_Chips.Values();
    if (result == 1) {
      ShowBalance(balanceCents);
      ChipCounts saved;
      // Counts with no stored setting stay 0. They then do not add up to the balance, and
      // LoginChips deals the fewest chips.
      LoadUserChips(&saved.ones, &saved.fives, &saved.tens);
      // With 2750 cents in a dollar build, a saved rack of 7 ones and 2 tens makes 27 and is kept.
      // Saved as 7 ones and 1 ten it makes 17, so the player gets 2 tens, 1 five and 2 ones.
      ChipCounts chips = LoginChips(balanceCents, saved, values);
      m_Chips.SetChipCounts(chips.ones, chips.fives, chips.tens, chips.free, 0);
      EnableToolbarButton(ID_TOOLBAR_CASHOUT, balanceCents > 0);
      if (m_def.minKey) m_Limits.SetLimits(m_nTableMin, m_nTableMax);
      m_Field.SetMaxBet(m_nTableMax);
      caption = reLogin ? kTextLoggedInAgain : kTextLoggedIn;
    } else {
      ShowBalance(-1);
      // Without a player only the build's free chips remain in the rack.
      m_Chips.SetChipCounts(0, 0, 0, values.freeChips, 0);
      EnableToolbarButton(ID_TOOLBAR_CASHOUT, FALSE);
      if (reLogin) caption = kTextLoginAgainFailed;
      // Other methods take an empty name to mean that nobody is logged in, so a refused name may
      // not stay here.
      m_strUser = "";
    }
  }
  // Called whatever the outcome, even without a connection. The default clears the field and opens
  // betting, so a log-in must not run in the middle of a round.
  OnLoginDone();
  if (!message.IsEmpty()) ShowMessage(message, Text(caption), MB_ICONINFORMATION);
  return result;
}

void CGameCtrl::LoadUserChips(int* ones, int* fives, int* tens) {
  if (m_strUser.IsEmpty() || !g_pSettings) return;
  std::string section = "User_" + m_strUser.str();
  const bool cents = IsCentsBuild(m_Chips.Values());
  // The names follow the coin's value, not the stack's place: "Chip1" is the first stack of a
  // dollar build and the second of a cents build. SaveUserChips must use the same names.
  const char* names[3] = {cents ? "Chip25c" : "Chip1", cents ? "Chip1" : "Chip5", cents ? "Chip5" : "Chip10"};
  int* outs[3] = {ones, fives, tens};
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    // Read through a local, so a missing setting leaves the caller's count as it was.
    if (outs[i] && g_pSettings->GetSetting(section.c_str(), names[i], value)) *outs[i] = value;
  }
}

void CGameCtrl::SaveUserChips() {
  if (m_strUser.IsEmpty() || !g_pSettings) return;
  std::string section = "User_" + m_strUser.str();
  const bool cents = IsCentsBuild(m_Chips.Values());
  ChipCounts c;
  // The free stack is not asked for or stored; a log-in sets it from the build.
  m_Chips.GetChipCounts(&c.ones, &c.fives, &c.tens, nullptr);
  g_pSettings->SetSetting(section.c_str(), cents ? "Chip25c" : "Chip1", c.ones);
  g_pSettings->SetSetting(section.c_str(), cents ? "Chip1" : "Chip5", c.fives);
  g_pSettings->SetSetting(section.c_str(), cents ? "Chip5" : "Chip10", c.tens);
  g_pSettings->SetSetting("Misc", "LastUser", m_strUser, 0);
}

LRESULT CGameCtrl::OnCheckConnection(WPARAM wParam) {
  if (wParam != 0) return 0;
  bool expired = g_pNetwork && g_pNetwork->IsConnectionExpired() == 1;
  // 0 means the connection is good and the press may go on. 1 means the press is used up, even
  // when the log-in below succeeds.
  if (!expired && m_bConnected) return 0;
  // A log-in now would send its own request while the round's is under way and clear the
  // table of the round; the press is dropped and the log-in waits for the player's next try.
  if (m_round.Running()) return 1;
  if (!DoLogin(1, 0)) EnableToolbarButton(ID_TOOLBAR_CASHOUT, FALSE);
  return 1;
}

// ---- keyboard --------------------------------------------------------------------------------------

void CGameCtrl::PressButton(CWnd* button, bool trailingWait) {
  // The handle is kept in a local because the wait below may let the button object go.
  HWND hwnd = button->m_hWnd;
  ::SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
  ::UpdateWindow(hwnd);
  // Keeps the button visibly pressed for 300 ms; the mouse-up that follows completes the click.
  AnimationDelay(300, 0, 0);
  if (!::IsWindow(hwnd)) return;  // the wait let the table close
  ::SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
  if (trailingWait && ::IsWindow(hwnd)) {
    ::UpdateWindow(hwnd);
    AnimationDelay(100, 0, 0);
  }
}

bool CGameCtrl::HandleKey(UINT key, UINT repeat, bool control) {
  // True lets WindowProc pass the key on to the base class, false ends it there. The busy flag
  // matters because the waits in PressButton can let a second key in before the first is done.
  if (m_bKeyBusy || repeat > 1 || m_Chips.IsDragging()) return false;
  m_bKeyBusy = 1;
  bool taken = true;
  if (control) {
    int id = CtrlKeyCommand(key);
    CDibBitmapButton* button = id ? ToolbarButton(id) : nullptr;
    // Exit gets no closing wait, as its click has already asked for the table to be closed.
    if (button && button->IsWindowEnabled()) PressButton(button, id != ID_TOOLBAR_EXIT);
  } else if (key == VK_ESCAPE) {
    CDibBitmapButton* exitButton = ToolbarButton(ID_TOOLBAR_EXIT);
    if (exitButton && exitButton->IsWindowEnabled()) RequestClose();
  } else {
    // Turned round on purpose: a key the game used must not reach the base class.
    taken = !OnGameKey(key);
  }
  m_bKeyBusy = 0;
  return taken;
}

bool CGameCtrl::OnGameKey(UINT key) {
  for (int i = 0; i < m_def.buttonCount; ++i) {
    const GameButtonDef& d = m_def.buttons[i];
    // A definition with key 0 has no shortcut. A disabled button does not use up its key either.
    CDibBitmapButton* b = d.key ? GameButton(d.id) : nullptr;
    if (b && UINT(d.key) == key && b->IsWindowEnabled()) {
      PressButton(b, true);
      return true;
    }
  }
  return false;
}

int CGameCtrl::AnimationDelay(unsigned ms, int pausable, int keep) {
  DelayView view;
  // hidePaused may run after the control is gone, so it holds the window handle instead of `this`
  // and tests it first.
  HWND self = m_hWnd;
  view.showPaused = [this] {
    CClientDC dc(this);
    RECT r = m_def.pauseRect;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText("PAUSED", -1, &r, DT_CENTER | DT_TOP);
  };
  view.hidePaused = [self] {
    if (::IsWindow(self)) ::InvalidateRect(self, nullptr, FALSE);
  };
  return casino::framework::AnimationDelay(ms, pausable, keep, view);
}

// Flies a picture along FlightPath as an image-list drag. With endDrag 0 the drag stays active at
// the end, and the caller owns the returned list and must end the drag. Null comes back when the
// drag was ended here or the list could not be made.
CImageList* CGameCtrl::FlySprite(POINT start, POINT end, CDibBitmap* bitmap, int step, COLORREF transparent,
                                 int delayMs, CWnd* over, int endDrag, int restartDrag) {
  if (!bitmap || !bitmap->Section()) return nullptr;
  auto list = std::make_unique<CImageList>();
  if (!list->Create(int(bitmap->Width()), int(bitmap->Height()), ILC_MASK, 1, 1) ||
      list->Add(CBitmap::FromHandle(bitmap->Section()), transparent) < 0) {
    return nullptr;
  }
  // Windows drags one image at a time, so a drag left running by an earlier flight must end before
  // this one begins.
  if (restartDrag) {
    CImageList::DragLeave(over);
    CImageList::EndDrag();
  }
  list->BeginDrag(0, CPoint(0, 0));
  CImageList::DragEnter(over, CPoint(start.x, start.y));
  // Disabling the window can cost it the focus, so the holder is remembered and given the focus
  // back after the flight.
  HWND focus = ::GetFocus();
  HWND self = m_hWnd;
  EnableWindow(FALSE);  // no input reaches the table during the flight
  for (const POINT& p : FlightPath(start, end, step)) {
    CImageList::DragMove(CPoint(p.x, p.y));
    // A 0 from the wait breaks off the flight; the clean-up below still runs.
    if (!AnimationDelay(unsigned(delayMs), 0, 0)) break;
  }
  if (::IsWindow(self)) EnableWindow(TRUE);
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
  if (endDrag) {
    CImageList::DragLeave(over);
    CImageList::EndDrag();
    return nullptr;
  }
  return list.release();
}

// ---- round steps -------------------------------------------------------------------------------------

bool CGameCtrl::StartRoundStep(std::shared_ptr<RoundStep> step) {
  // One step at a time: while a request is under way, a second one is refused.
  if (!step || m_round.Running()) return false;
  // Only what the game has not set itself is filled in, so a game can bring its own poster,
  // network or retry question.
  if (!step->post) step->post = ResultPoster(m_hWnd);
  if (!step->network && g_pNetwork) step->network = ClientRoundNetwork(g_pNetwork);
  if (step->retry && !step->askRetry) {
    HWND self = m_hWnd;
    HWND frame = ::GetParent(m_hWnd);
    std::string text = Text(kTextRetryQuestion).str(), caption = Text(kTextErrorCaption).str();
    // Runs on the worker thread, so handles and texts are copied in beforehand and the control's
    // members are not touched from there.
    step->askRetry = [self, frame, text, caption] { return AskRetryFromWorker(self, frame, text, caption); };
    // The box belongs to the control's top-level window (the floor's frame).
    HWND top = m_hWnd;
    while (HWND up = ::GetParent(top)) top = up;
    step->endQuestion = [top, caption] { return EndRetryBoxes(top, caption); };
  }
  // Locked before the start and unlocked by WM_GAME_RESULT. A step that does not start brings no
  // result, so the lock is undone here.
  EnableToolbarButton(ID_TOOLBAR_SETTINGS, FALSE);
  EnableToolbarButton(ID_TOOLBAR_FRIEND, FALSE);
  if (!m_round.Start(step)) {
    EnableToolbarButton(ID_TOOLBAR_SETTINGS, TRUE);
    EnableToolbarButton(ID_TOOLBAR_FRIEND, TRUE);
    return false;
  }
  return true;
}

void CGameCtrl::OnGameResult(int, LPARAM, RoundStep*) {}

// Settings and Friend are absent because StartRoundStep locks those two for each request; Rules
// stays usable during a round.
constexpr int kRoundLocked[] = {ID_TOOLBAR_BUY, ID_TOOLBAR_CASHOUT, ID_TOOLBAR_EXIT, ID_TOOLBAR_LOGIN,
                                ID_TOOLBAR_CONTACT};

void CGameCtrl::LockRound() {
  for (int id : kRoundLocked) EnableToolbarButton(id, FALSE);
}

void CGameCtrl::UnlockRound() {
  // Cash-out comes back only if the rack holds money chips; the others come back in any case.
  for (int id : kRoundLocked) EnableToolbarButton(id, id != ID_TOOLBAR_CASHOUT || m_Chips.GetValue(kPlayMoney) > 0);
}

bool CGameCtrl::FixRoundKind(LPARAM amount) {
  // The first chips of a round decide its kind. Once the state has left kBetOpen, later calls
  // change nothing and return false.
  if (!HasField() || m_Field.GetBetState() != kBetOpen) return false;
  const bool money = int(amount) > 0;
  // The field's bet state and the rack's play mode must name the same kind. After a notice of -5
  // both stand on free chips, and CheckAddToSpot refuses money.
  m_Field.SetBetState(money ? kBetMoney : kBetFree);
  m_Chips.SetPlayMode(money ? kPlayMoney : kPlayFree);
  return true;
}

void CGameCtrl::OpenBetting() {
  if (HasField()) {
    m_Field.ClearBets();
    m_Field.EnableWindow(TRUE);
    m_Field.SetBetState(kBetOpen);
  }
  // No kind is chosen yet; FixRoundKind sets it with the first bet.
  m_Chips.SetPlayMode(kPlayNone);
}

void CGameCtrl::OnLoginDone() {
  ShowLine(Text(kTextTableOpen), RGB(255, 255, 0));
  if (HasField()) {
    m_Field.SetBetState(kBetOpen);
    m_Field.ClearBets();
  }
  m_Chips.SetPlayMode(kPlayNone);
}

void CGameCtrl::ShowBalance(int cents) {
  m_nMoneyShown = cents;
  // Any negative balance is passed on as -1, which DoLogin uses when nobody is logged in.
  if (m_Money.m_hWnd) m_Money.InitWindow(cents < 0 ? -1.0 : double(cents));
}

// ---- palette relay ---------------------------------------------------------------------------------

void CGameCtrl::SetBackgroundMode(int mode) {
  m_nPaletteMode = mode;
  if (m_hWnd) Invalidate(FALSE);
}

void CGameCtrl::PropagateBackgroundMode() {
  m_Limits.SetBackgroundMode(m_nPaletteMode);
  if (HasField()) m_Field.SetBackgroundMode(m_nPaletteMode);
  m_Chips.SetBackgroundMode(m_nPaletteMode);
  // The money window, the message line and the buttons may not exist, for instance after a faulty
  // definition, so their handles are tested.
  if (m_Money.m_hWnd) m_Money.SetBackgroundMode(m_nPaletteMode);
  if (m_Line.m_hWnd) m_Line.SetBackgroundMode(m_nPaletteMode);
  for (auto& b : m_buttons) {
    if (b && b->m_hWnd) b->SetBackgroundMode(m_nPaletteMode);
  }
  for (auto& b : m_toolbar) {
    if (b && b->m_hWnd) b->SetBackgroundMode(m_nPaletteMode);
  }
}

// ---- messages ----------------------------------------------------------------------------------------

LRESULT CGameCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT r = COleControl::WindowProc(message, wParam, lParam);
      if (r == -1) return r;
      EnableWindow(FALSE);  // nothing works until the floor starts the game
      // Only -1 stops the window from being made. A faulty definition returns 0, so the control
      // still exists to show its message at the start.
      return CreateTable() == -1 ? -1 : r;
    }
    case WM_GAME_START:
      return OnGameStart(wParam, lParam);
    case WM_CHECK_CONNECTION:
      return OnCheckConnection(wParam);
    case 1027:
      return 0;
    case WM_QUERYNEWPALETTE:
      if (m_nPaletteMode == 1) {
        SetBackgroundMode(0);
        PropagateBackgroundMode();
      }
      break;
    case WM_PALETTECHANGED: {
      LRESULT r = COleControl::WindowProc(message, wParam, lParam);
      HWND changer = reinterpret_cast<HWND>(wParam);
      // A change made by this control, a child of it or its parent counts as our own and must not
      // push the table into background mode.
      bool ours = changer == m_hWnd || ::IsChild(m_hWnd, changer) || changer == ::GetParent(m_hWnd);
      if (ours) {
        if (m_nPaletteMode == 1) {
          SetBackgroundMode(0);
          PropagateBackgroundMode();
        }
      } else {
        SetBackgroundMode(1);
        PropagateBackgroundMode();
      }
      return r;
    }
    case WM_FLOOR_SCROLLING:
      m_Chips.SuspendDrag(int(wParam));
      break;
    case WM_GAME_RESULT: {
      // The shared pointer is taken before Finished(), so the step stays alive until OnGameResult
      // is done with it.
      std::shared_ptr<RoundStep> step = m_round.Step();
      m_round.Finished();
      // Unlocked before OnGameResult, because the game may start its next step there; unlocking
      // afterwards would undo that step's lock.
      EnableToolbarButton(ID_TOOLBAR_SETTINGS, TRUE);
      EnableToolbarButton(ID_TOOLBAR_FRIEND, TRUE);
      OnGameResult(int(wParam), lParam, step.get());
      return 0;
    }
    case WM_KEYDOWN:
      if (!HandleKey(UINT(wParam), LOWORD(lParam), ::GetKeyState(VK_CONTROL) < 0)) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 0;  // the table itself takes no clicks
    case WM_DESTROY: {
      LRESULT r = COleControl::WindowProc(message, wParam, lParam);
      // The base class handles the destruction first; then the sound services are ended and the
      // rack is stored.
      FinishAppServices();
      return r;
    }
    default:
      break;
  }
  return COleControl::WindowProc(message, wParam, lParam);
}

void CGameCtrl::OnDraw(CDC* dc, const CRect&, const CRect& invalid) {
  if (!m_Background.Section()) {
    dc->FillSolidRect(&invalid, RGB(0, 96, 0));
    return;
  }
  CDC mem;
  mem.CreateCompatibleDC(dc);
  // The earlier bitmap is kept and selected back after the copy, so the background is not left
  // selected in a device context that is about to go.
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Background.Section());
  m_Background.UsePalette(dc, m_nPaletteMode);
  // Only the invalid part is copied, from the same coordinates, so the picture must be drawn for
  // the table's own size.
  dc->BitBlt(invalid.left, invalid.top, invalid.Width(), invalid.Height(), &mem, invalid.left, invalid.top, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}
