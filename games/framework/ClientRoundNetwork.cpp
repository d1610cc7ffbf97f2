/*
 * Lets a round reach the server through the RoundNetwork interface by passing its calls on to a
 * CClientNetwork. The factory hands out the adapter as a shared pointer.
 */
#include "games/framework/RoundWorker.h"
#include "services/ClientNetwork.h"

namespace casino::framework {

namespace {

class ClientNetworkAdapter : public RoundNetwork {
 public:
  explicit ClientNetworkAdapter(CClientNetwork* network) : network_(network) {}
  bool Query(const std::string& query, std::string& reply) override {
    // With no network the query fails and the reply is left as it was.
    if (!network_) return false;
    int ok = network_->DoQuery(CString(query.c_str()), 0);
    // Filled in even when the query failed.
    reply = network_->GetResponse().str();
    return ok == 1;
  }
  void UpdateConnectionTime() override {
    if (network_) network_->UpdateConnectionTime();
  }
  void Cancel(DWORD threadId) override {
    if (network_) network_->CancelRequest(threadId);
  }

 private:
  // Not owned: the network must outlive the adapter.
  CClientNetwork* network_;
};

}  // namespace

std::shared_ptr<RoundNetwork> ClientRoundNetwork(CClientNetwork* network) {
  return std::make_shared<ClientNetworkAdapter>(network);
}

}  // namespace casino::framework
