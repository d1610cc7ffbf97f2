#pragma once
// The keno control: the player marks numbers on two tickets, lays quarters and dollars on the
// one spot and presses a bet type; the server draws the 20 balls and pays (or, for free
// chips, the table draws and pays by its own tables), the balls roll into the draw display
// and the drawn numbers light up on the tickets. One keno table per process.
#include <memory>
#include <string>

#include "games/framework/GameCtrl.h"
#include "games/keno/KenoResultsWnd.h"
#include "games/keno/KenoRules.h"
#include "games/keno/KenoTable.h"
#include "games/keno/KenoTicket.h"
#include "games/keno/KenoTicketWnd.h"

inline constexpr char kKenoProgId[] = "KENO.KenoCtrlZelq.1";

class CKenoCtrl : public CGameCtrl {
 public:
  CKenoCtrl();
  ~CKenoCtrl() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  void PropagateBackgroundMode() override;

  // A second keno control of the process is refused at its construction and stays inert.
  bool Refused() const { return m_bRefused; }

 protected:
  int OnCreateTable() override;
  bool OnGameKey(UINT key) override;

  void Draw(int betType);
  void Playback(bool freeRound, LPARAM lParam);
  void ErrorPath(int status, const std::string& reply);
  void Repeat();
  void ClearTickets();
  void OnBetChanged(WPARAM wParam, LPARAM lParam);
  void OnTicketChanged(int marks);
  void EnableBetTypes(bool enable);
  void EnableButton(int id, bool enable);
  bool ButtonEnabled(int id);
  // The tickets, the draw display, the rack and the field.
  void EnableTable(bool enable);
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void ShowSpotCount(int n);
  long long FreeGamePayout();

  casino::keno::KenoTickets m_Tickets;
  CKenoTicketWnd m_Ticket[2];
  CKenoResultsWnd m_Results;
  casino::keno::Rand15 m_fnRand;
  bool m_bMarks[casino::keno::kNumbers] = {};  // the marks when the last draw started (Repeat)
  bool m_bDrawn[casino::keno::kNumbers] = {};
  int m_nBetType = 0;
  int m_nLastTotal = 0;
  int m_bPlayed = 0;
  long long m_nLastReturn = 0;
  bool m_bBusy = false;  // from a bet type's press to the end of its playback
  bool m_bRefused = false;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;
  // The table's record: draws played back, error replies met, the text shown last, the
  // count the score window shows and the request of the last real draw.
  int m_nDraws = 0, m_nErrors = 0;
  unsigned m_nLastText = 0;
  int m_nSpotsShown = 0;
  std::string m_strLastQuery;
};
