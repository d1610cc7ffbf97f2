/*
 * Drives the chat program through a transport: Initialize starts it and keeps its thread id, and
 * the other calls post messages to that id. SetConnectionInfo must come before Connect, which
 * gives up on an empty string. Texts are put into an atom first, and the message carries the atom
 * with the text's length.
 */
#include "services/ChatInterface.h"

CChatInterface::CChatInterface() : CChatInterface(tavrin::NewPlatformChatTransport()) {}

CChatInterface::CChatInterface(std::unique_ptr<tavrin::IChatTransport> transport)
    : m_dwThreadID(0), m_pTransport(std::move(transport)) {}

// The chat program is not stopped here: the floor terminates it first.
CChatInterface::~CChatInterface() = default;

int CChatInterface::Initialize() {
  // A second call reports success without starting another program.
  if (m_dwThreadID) return 1;
  if (!m_pTransport) return 0;
  m_dwThreadID = m_pTransport->Start();
  return m_dwThreadID ? 1 : 0;
}

int CChatInterface::IsInited() { return m_dwThreadID ? 1 : 0; }

void CChatInterface::SetConnectionInfo(CString& info) { m_strConnectInfo = info; }

int CChatInterface::Connect() {
  if (!m_dwThreadID || m_strConnectInfo.IsEmpty()) return 0;
  WORD atom = m_pTransport->AddAtom(m_strConnectInfo.str());
  if (!atom) return 0;  // longer than an atom can hold
  // Windows refuses posts to a thread without a message queue, which a program just started may
  // not have yet. Up to five tries reuse one atom, with at most 400 ms of waiting between them.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt) m_pTransport->Sleep(100);
    BOOL posted = m_pTransport->Post(m_dwThreadID, WM_CHAT_CONNECT, atom, m_strConnectInfo.GetLength());
    if (posted) return posted;
  }
  m_pTransport->DeleteAtom(atom);
  return 0;
}

// A posted atom belongs to the chat program; one whose post failed is deleted here.
int CChatInterface::PostText(UINT message, const CString& text) {
  // An empty text travels as atom 0 with length 0, which lets Login post an empty user name.
  WORD atom = 0;
  if (!text.IsEmpty()) {
    atom = m_pTransport->AddAtom(text.str());
    if (!atom) return 0;
  }
  BOOL posted = m_pTransport->Post(m_dwThreadID, message, atom, text.GetLength());
  if (!posted && atom) m_pTransport->DeleteAtom(atom);
  return posted;
}

int CChatInterface::Login(CString& user) {
  if (!m_dwThreadID) return 0;
  return PostText(WM_CHAT_LOGIN, user);
}

int CChatInterface::SendChatMessage(CString& text) {
  if (!m_dwThreadID || text.IsEmpty()) return 0;
  return PostText(WM_CHAT_SEND, text);
}

int CChatInterface::Terminate() {
  // With nothing started there is nothing to end, so this counts as success, unlike in the other
  // calls.
  if (!m_dwThreadID) return 1;
  return m_pTransport->Post(m_dwThreadID, WM_CHAT_TERMINATE, 0, 0);
}

int CChatInterface::Disconnect() {
  if (!m_dwThreadID) return 0;
  return m_pTransport->Post(m_dwThreadID, WM_CHAT_DISCONNECT, 0, 0);
}

int CChatInterface::ShowWindow(int show) {
  if (!m_dwThreadID) return 0;
  return m_pTransport->Post(m_dwThreadID, WM_CHAT_SHOW, WPARAM(show), 0);
}
