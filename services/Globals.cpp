#include "services/Globals.h"

#include "outside/identity/CIDObj.h"
#include "platform/gfx/Gdi.h"

CClientNetwork* g_pNetwork = nullptr;
CClientMultimedia* g_pMultimedia = nullptr;
CClientSettings* g_pSettings = nullptr;
CCIDObj* g_pIdentity = nullptr;
CChatInterface* g_pChat = nullptr;

void SetGlobalClasses(CClientNetwork* network, CClientMultimedia* multimedia, CClientSettings* settings,
                      CCIDObj* identity, CChatInterface* chat) {
  g_pNetwork = network;
  g_pMultimedia = multimedia;
  g_pSettings = settings;
  g_pIdentity = identity;
  g_pChat = chat;
}

// The identity component's destructor lives here so that the component does not depend on
// this library: it frees the fonts the floor made for the text styles.
CCIDObj::~CCIDObj() {
  if (m_TextStyle3.hFont) DeleteObject(m_TextStyle3.hFont);
  if (m_TextStyle2.hFont) DeleteObject(m_TextStyle2.hFont);
  if (m_TextStyle1.hFont) DeleteObject(m_TextStyle1.hFont);
}
