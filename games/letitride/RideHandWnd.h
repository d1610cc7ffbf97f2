#pragma once
// A hand of Let It Ride: its cards where the card turn draws them (RideCardPlace).
#include "games/framework/CardHandWnd.h"
#include "games/letitride/RideTable.h"

class CRideHandWnd : public CCardHandWnd {
 public:
  CRideHandWnd() : CCardHandWnd(casino::letitride::kRideHands) {}

 protected:
  casino::framework::HandLayout LayOutCards(const RECT& rect, int n) override {
    casino::framework::HandLayout layout{};
    for (int i = 0; i < n; ++i) layout.cards.push_back(casino::letitride::RideCardPlace(rect, n, i));
    return layout;
  }
};
