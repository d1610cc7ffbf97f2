#pragma once
// The control base every game control derives from: the start-up handshake with the floor,
// the toolbar and its account commands, the log-in flow and the player's chip split, the
// keyboard conventions, the round step's thread and the order of destruction.
#include <functional>
#include <memory>

#include "games/framework/AnimationDelay.h"
#include "games/framework/ChipsWnd.h"
#include "games/framework/FieldWnd.h"
#include "games/framework/LimitsWnd.h"
#include "games/framework/FrameworkLogic.h"
#include "games/framework/GameDefinition.h"
#include "games/framework/GameStartBlock.h"
#include "games/framework/HalrixIds.h"
#include "games/framework/RoundWorker.h"
#include "games/framework/TableModel.h"
#include "platform/com/Control.h"
#include "services/ClientMessage.h"
#include "services/ClientMoney.h"
#include "services/DibBitmap.h"

class CDibBitmapButton;

namespace casino::framework {

// The dialogs the account commands run. A control starts with the client-services
// library's (ClientServicesDialogs); a missing one behaves as a dialog the player cancelled,
// so a test can replace the whole set with fakes.
struct AccountDialogs {
  std::function<int()> establish;
  std::function<int(int* balanceCents, CString* user, CString* message, int* cardStatus, const char* letter,
                    int reLogin)>
      login;
  std::function<int(int* ones, int* fives, int* tens, int* cardStatus, CString* user)> buy;
  std::function<int(double dollars, CString* user)> cashout;
  std::function<int()> options;
  std::function<int(CString* user, CString* message)> contact;
  std::function<int(CString* user)> friendDialog;
  // A message in the control's skinned box; null shows a plain box.
  std::function<int(const CString& text, const CString& caption, UINT flags)> message;
};

// Every dialog filled with the client-services library's own (log-in, establish, buy,
// cash-out, options, contact, friend and the skinned message box).
AccountDialogs ClientServicesDialogs();

}  // namespace casino::framework

class CGameCtrl : public COleControl {
 public:
  // The definition must outlive the control (games keep theirs as constants).
  explicit CGameCtrl(const casino::framework::GameDefinition& def);
  ~CGameCtrl() override;

  // ---- start-up and leaving
  // The handshake with the floor; a game adds its own start-up after the base's.
  virtual LRESULT OnGameStart(WPARAM wParam, LPARAM lParam);
  void RequestClose();
  void StartAppServices();
  void FinishAppServices();

  // ---- toolbar and account commands
  int CreateToolbar(const char* moduleName);
  // Reads the table limits of the saved establish reply (a game may read more there).
  virtual void LoadTableLimits();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Runs a dialog between the container's pre- and post-modal calls, after taking the focus.
  int RunModal(const std::function<int()>& dialog);
  int ShowMessage(const CString& text, const CString& caption, UINT flags);

  // ---- log-in and chips
  // The log-in flow; its last step (the table made ready again) is OnLoginDone.
  virtual int DoLogin(int reLogin, int offerLastUser);
  // The player's saved chips (a game may keep more of the player's settings beside them).
  virtual void LoadUserChips(int* ones, int* fives, int* tens);
  virtual void SaveUserChips();
  LRESULT OnCheckConnection(WPARAM wParam);

  // ---- keyboard
  // The key conventions, with the Control key's state given; false when the key was
  // ignored (another is being handled, chips are dragged) or pressed a game button.
  bool HandleKey(UINT key, UINT repeat, bool control);

  // ---- round steps
  // Starts a step (the stage word already stored): Settings and Friend, which use the
  // network object, are disabled until its result arrives.
  bool StartRoundStep(std::shared_ptr<casino::framework::RoundStep> step);
  // The game's handling of WM_GAME_RESULT; the base has already taken the step back.
  virtual void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step);
  // The game's first round after the handshake (blackjack shuffles its shoe).
  virtual void PrepareFirstRound() {}
  // Waits with the message pump (see AnimationDelay); 0 when the wait met the quit request.
  int AnimationDelay(unsigned ms, int pausable, int keep);
  // Flies a picture in a straight line over `over`, step pixels per delayMs; the image list
  // still dragged, or null when endDrag is set (or the picture could not be made).
  CImageList* FlySprite(POINT start, POINT end, CDibBitmap* bitmap, int step, COLORREF transparent, int delayMs,
                        CWnd* over, int endDrag, int restartDrag);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The table's picture, through a memory DC (its own coordinates whichever way its rows lie).
  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;

  // ---- palette relay (bookkeeping on a true-colour screen)
  void SetBackgroundMode(int mode);
  virtual void PropagateBackgroundMode();

  // ---- what the games and the tests read
  const casino::framework::GameDefinition& Definition() const { return m_def; }
  // Why the definition cannot make a table; empty when it can.
  const std::string& DefinitionFault() const { return m_strFault; }
  CDibBitmapButton* ToolbarButton(int id);
  CDibBitmapButton* GameButton(int id);
  CChipsWnd& Chips() { return m_Chips; }
  // Coin machines have no betting field: Field() is then an empty stand-in with no window.
  bool HasField() const { return m_def.field != nullptr; }
  CFieldWnd& Field() { return m_Field; }
  CLimitsWnd& Limits() { return m_Limits; }
  CClientMoney& Money() { return m_Money; }
  CClientMessage& MessageLine() { return m_Line; }
  const CString& LastLine() const { return m_strLine; }
  const CString& User() const { return m_strUser; }
  int Connected() const { return m_bConnected; }
  int TableMin() const { return m_nTableMin; }
  int TableMax() const { return m_nTableMax; }
  int MoneyShown() const { return m_nMoneyShown; }
  int CentsAccount() const { return m_nCentsAccount; }
  int LastBet() const { return m_nLastBet; }
  bool RoundRunning() const { return m_round.Running(); }
  std::shared_ptr<casino::framework::RoundStep> CurrentStep() const { return m_round.Step(); }
  // The dialogs the account commands run (a test hands over its fakes here).
  void SetDialogs(casino::framework::AccountDialogs dialogs) { m_dialogs = std::move(dialogs); }

  // Shows a text on the message line in a colour.
  void ShowLine(const CString& text, COLORREF colour);

 protected:
  // The game's own windows, after the base has built the shared ones; -1 fails the creation.
  virtual int OnCreateTable() { return 0; }
  // The game keys (no Control key): a game button's letter presses it. A game that takes
  // more keys adds them here; the busy and drag guards have been passed already.
  virtual bool OnGameKey(UINT key);
  // The last step of a log-in: the message line, the field open for bets, the rack out of play.
  virtual void OnLoginDone();
  // The game's start-up just before the first log-in (the floor's objects are known).
  virtual void OnStarting() {}
  // Whether the start-up ends with the table-open sound (the video poker machine opens silent).
  virtual bool OpensWithSound() const { return true; }
  // A cash-out the server confirmed: the rack holds the balance left.
  virtual void OnCashedOut() {}

  void EnableToolbarButton(int id, BOOL enable);
  void PressButton(CWnd* button, bool trailingWait);
  // The round lock: Buy, Cash-out, Exit, Log-in and Contact off while a round is played,
  // and on again after it (Cash-out only when money chips lie in the rack).
  void LockRound();
  void UnlockRound();
  // The first chips on the field fix the round's kind (lParam of WM_BET_CHANGED 0 > 0 money);
  // true when they did.
  bool FixRoundKind(LPARAM amount);
  // The field cleared and open for either kind of chips, the rack out of play.
  void OpenBetting();
  // Shows the balance in the money display and notes it (cents; -1 none).
  void ShowBalance(int cents);

  CChipsWnd m_Chips;
  CFieldWnd m_Field;
  CLimitsWnd m_Limits;
  CDibBitmap m_Background;
  CClientMoney m_Money;
  CRect m_rcLine;  // the message line's x, y, width and height, as the line takes them
  CClientMessage m_Line;
  casino::framework::AccountDialogs m_dialogs;
  casino::framework::RoundWorker m_round;

  CString m_strUser;
  int m_bConnected = 0;
  int m_nTableMin;
  int m_nTableMax;
  int m_nCardStatus = 0;
  int m_nStage = 0;
  int m_nLastBet = 0;
  int m_nPaletteMode = 0;
  int m_nCentsAccount = 0;
  int m_nMoneyShown = -1;  // cents the money display was given; -1 no balance
  CString m_strLine;       // the text last shown on the message line
  GameStartBlock* m_pStartBlock = nullptr;
  CWinApp* m_pApp = nullptr;

 private:
  int CreateTable();

  const casino::framework::GameDefinition& m_def;
  std::string m_strFault;
  UINT m_nMciDevice = UINT(-1);  // never opened: the all-devices id
  std::unique_ptr<CDibBitmapButton> m_toolbar[8];
  std::vector<std::unique_ptr<CDibBitmapButton>> m_buttons;
  int m_bKeyBusy = 0;
  bool m_bStarted = false;
};
