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
#include "games/framework/GameStartBlock.h"
#include "games/framework/RoundWorker.h"
#include "games/framework/TableModel.h"
#include "platform/com/Control.h"

class CDibBitmapButton;
class CClientMoney;
class CClientMessage;

namespace casino::framework {

// The per-game values of the framework.
struct GameInfo {
  int moduleId;
  const char* moduleName;     // for the identity and the music section
  const char* loginLetter;    // names the game to the server at log-in
  const char* minKey;         // limit keys of the saved establish reply; null: no limits
  const char* maxKey;
  bool centsLimits;           // keno: the limits are dollar texts turned into cents
  const char* toolbarFolder;  // "Bitmaps\\Shared\\Toolbar\\"
  DWORD helpContext;
  ChipValues chips;
  RECT pauseRect;
  // The game's builds of the rack, the field's spot table and the plaque (null: blackjack's).
  const ChipsBuild* chipsBuild = nullptr;
  const SpotRecord* spots = nullptr;
  const LimitsBuild* limits = nullptr;
  const char* limitsCaption = "Ombrel Score Window";
  const char* fieldCaption = "Ombrel Field Window";
};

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
  explicit CGameCtrl(const casino::framework::GameInfo& info);
  ~CGameCtrl() override;

  // ---- start-up and leaving
  LRESULT OnGameStart(WPARAM wParam, LPARAM lParam);
  void RequestClose();
  void StartAppServices();
  void FinishAppServices();

  // ---- toolbar and account commands
  int CreateToolbar(const char* moduleName);
  void LoadTableLimits();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Runs a dialog between the container's pre- and post-modal calls, after taking the focus.
  int RunModal(const std::function<int()>& dialog);
  int ShowMessage(const CString& text, const CString& caption, UINT flags);

  // ---- log-in and chips
  int DoLogin(int reLogin, int offerLastUser);
  void LoadUserChips(int* ones, int* fives, int* tens);
  void SaveUserChips();
  LRESULT OnCheckConnection(WPARAM wParam);

  // ---- keyboard
  // The key conventions, with the Control key's state given; true when the key was taken.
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
  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;

  // ---- palette relay (bookkeeping on a true-colour screen)
  void SetBackgroundMode(int mode);
  virtual void PropagateBackgroundMode();

  // ---- what the games and tests read
  const casino::framework::GameInfo& Info() const { return m_info; }
  CDibBitmapButton* ToolbarButton(int id);
  // The shared child objects; the game's creation handler creates their windows.
  CChipsWnd m_Chips;
  CFieldWnd m_Field;
  CLimitsWnd m_Limits;
  // The money display and the message line, made by the game (null: none on this table).
  CClientMoney* m_pMoney = nullptr;
  CClientMessage* m_pMessage = nullptr;
  // Shows a text on the message line in a colour.
  void ShowLine(const CString& text, COLORREF colour);
  // Makes the game's money display and message line the control's (windows created here);
  // a cents build's display keeps only the cents below a quarter. 1 when the window exists.
  int CreateMoneyDisplay(CClientMoney* money, CRect rect, CDibBitmap* backdrop);
  int CreateMessageLine(CClientMessage* line, const char* fontFile, CDibBitmap* backdrop);
  CString m_strLine;  // the text last shown on the message line
  casino::framework::AccountDialogs m_dialogs;

  CString m_strUser;
  int m_bConnected = 0;
  int m_nTableMin = 5;
  int m_nTableMax = 100;
  int m_nCardStatus = 0;
  int m_nStage = 0;
  int m_nLastBet = 0;
  int m_nPaletteMode = 0;
  int m_nCentsAccount = 0;
  int m_nMoneyShown = -1;  // cents the money display was given; -1 no balance
  GameStartBlock* m_pStartBlock = nullptr;
  CWinApp* m_pApp = nullptr;
  casino::framework::RoundWorker m_round;

 protected:
  void EnableToolbarButton(int id, BOOL enable);
  void PressButton(CWnd* button, bool trailingWait);

 private:
  casino::framework::GameInfo m_info;
  std::unique_ptr<CDibBitmapButton> m_toolbar[8];
  int m_bKeyBusy = 0;
  bool m_bStarted = false;
};
