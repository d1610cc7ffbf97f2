// The cashier's decisions as tables, without a screen: the purchase loop for each reply,
// the chooser's methods and amount checks, the card list, the payment dialogs' checks,
// requests and replies, the re-login, and both cash-out stages.
#include <gtest/gtest.h>

#include <climits>

#include "Fakes.h"
#include "services/CashierLogic.h"

using namespace cashier;
using ctest::FakeDialogs;
using ctest::FakeNet;
using ctest::FakeUi;
using ctest::Shown;
using ctest::Turn;

namespace {

// Windows message-box flags: 0x31 is the exclamation icon 0x30 plus 0x01 for OK and Cancel. The
// other three have an OK button only, whose value is 0.
constexpr UINT kStop = 0x10, kExcl = 0x30, kInfo = 0x40, kOkCancelExcl = 0x31;

// Tens are filled first up to 999, then fives, then ones. 9995 is 9990 in tens and one five, while
// 9991 leaves one single. The largest amount that fits is 999 * 16 = 15984: that value itself is
// not reported as clamped, 20000 is. A negative amount gives no chips and is not reported either.
TEST(ChipCounts, AmountSplitsGreedilyWithinTheLimits) {
  struct Case {
    int amount;
    Counts want;
    bool clamped;
  } cases[] = {
      {20000, {999, 999, 999}, true}, {15984, {999, 999, 999}, false}, {37, {3, 1, 2}, false},
      {9995, {999, 1, 0}, false},     {9991, {999, 0, 1}, false},      {9990, {999, 0, 0}, false},
      {4, {0, 0, 4}, false},          {0, {0, 0, 0}, false},           {-37, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    bool clamped = false;
    EXPECT_EQ(SplitAmount(c.amount, &clamped), c.want) << c.amount;
    EXPECT_EQ(clamped, c.clamped) << c.amount;
  }
  // Counts typed into the edits never count below 0 or above 999.
  for (auto [text, want] : {std::pair{"", 0}, {"12x", 12}, {"-1", 0}, {"5000", 999}, {"7", 7}})
    EXPECT_EQ(CountOf(text), want) << text;
  // 34 dollars are 3 tens and 4 ones, as the remainder is too small for a five.
  EXPECT_EQ(CountsFromDollars(34), (Counts{3, 0, 4}));
  EXPECT_EQ(CountsFromDollars(-5), (Counts{0, 0, 0}));
}

// Equal values stay. A position above the buddy's value gives position + 1, one below it gives
// position - 1 but not less than 0: 5 and 6 give 7, 6 and 5 give 4, 3 and 0 give 0. The case -1
// and 4 shows the unsigned comparison: -1 counts as the largest number, so 4 lies below it and the
// result is 3, not 5.
TEST(ChipCounts, SpinComparesAsUnsignedNumbers) {
  struct Case {
    int buddy, pos, want;
  } cases[] = {{5, 5, 5}, {5, 6, 7}, {6, 5, 4}, {0, 0, 0}, {3, 0, 0}, {-1, 4, 3}};
  for (const Case& c : cases) EXPECT_EQ(SpinValue(c.buddy, c.pos), c.want) << c.buddy << "," << c.pos;
}

// The line with the rate is text 10082, which starts with its own line break and can be appended
// as it is.
TEST(ChipCounts, MessageCarriesTheRateOnlyWhenItIsNotOne) {
  FakeUi ui;
  EXPECT_EQ(BuyMessage(ui, 1.0), "T10045");
  EXPECT_EQ(BuyMessage(ui, 1.5), "T10045\r\nrate 1.50");
}

// ---- the purchase ----

struct Buyer {
  FakeNet net;
  FakeUi ui;
  // Keeps a reference to the net member above, so a Buyer must not be copied: the copy's dialogs
  // would set replies on the first one's net.
  FakeDialogs dialogs{net};
  Counts counts;
  int status = 0;
  // The counts go in as the chips wanted and come out as the chips bought, or unchanged when the
  // purchase sets none.
  int Go(Counts c) {
    counts = c;
    return Purchase(net, ui, dialogs, &counts, &status, "ann");
  }
};

// Result 1 means bought, 0 ended without chips, -1 failed. "iAmount" is in cents: 1299 gives 12
// dollars, one ten and two ones. 2500000 gives 2500 tens, because the limit of 999 holds for what
// is typed and not for what the server reports. A missing or negative amount leaves the counts
// asked for. Replies such as 0, 8, -1 or none show the standard error and ignore the server's
// "sMsg".
TEST(Purchase, FirstReplyDecidesTheWay) {
  struct Case {
    const char* name;
    const char* reply;
    int result;
    Counts counts;
    std::vector<Shown> boxes;
    int touched;
  } cases[] = {
      {"bought", "iOk=1|sMsg=Done|iAmount=1299", 1, {1, 0, 2}, {{"Done", "T10014", kInfo}}, 1},
      {"bought beyond the dialog's limit", "iOk=1|iAmount=2500000", 1, {2500, 0, 0}, {}, 1},
      {"bought, no amount", "iOk=1", 1, {3, 1, 2}, {}, 1},
      {"accepted without chips now", "iOk=7|sMsg=Later", 0, {3, 1, 2}, {{"Later", "T10014", kInfo}}, 1},
      {"zero", "iOk=0|sMsg=No", -1, {3, 1, 2}, {{"T10013", "T10016", kStop}}, 0},
      {"eight", "iOk=8", -1, {3, 1, 2}, {{"T10013", "T10016", kStop}}, 0},
      {"negative", "iOk=-1", -1, {3, 1, 2}, {{"T10013", "T10016", kStop}}, 0},
      {"no iOk", "sMsg=hello", -1, {3, 1, 2}, {{"T10013", "T10016", kStop}}, 0},
      {"no answer", "!", -1, {3, 1, 2}, {{"T10013", "T10016", kStop}}, 0},
      {"negative chips are not counted", "iOk=1|iAmount=-500", 1, {3, 1, 2}, {}, 1},
  };
  // The session time is touched only for the replies 1 and 7, the ones the server accepted.
  for (const Case& c : cases) {
    Buyer r;
    r.net.Answer({c.reply});
    EXPECT_EQ(r.Go({3, 1, 2}), c.result) << c.name;
    EXPECT_EQ(r.counts, c.counts) << c.name;
    EXPECT_EQ(r.ui.boxes, c.boxes) << c.name;
    EXPECT_EQ(r.net.touched, c.touched) << c.name;
    // An ASSERT, because the next line reads sent[0]. The 37 in the request is 3 * 10 + 1 * 5 + 2.
    ASSERT_EQ(r.net.sent.size(), 1u) << c.name;
    EXPECT_EQ(r.net.sent[0], "buy&sConn=S1&iAmount=37") << c.name;
    EXPECT_TRUE(r.dialogs.calls.empty()) << c.name;
  }
}

// Reply 2 opens the re-login with the dollar total and the server's message. Its result 1 ends the
// purchase as bought, 0 as cancelled and -1 as failed, while 2 goes on to the chooser, which gets
// the same 37.
TEST(Purchase, ReloginEndsOrLeadsToTheChooser) {
  struct Case {
    const char* name;
    std::vector<Turn> turns;
    int result;
    std::vector<std::string> calls;
  } cases[] = {
      {"bought after the password", {{1, -1, "iOk=1|iAmount=2000|sMsg=Thanks"}}, 1, {"relogin ann 37 [Again]"}},
      {"cancelled", {{0}}, 0, {"relogin ann 37 [Again]"}},
      {"no reply", {{-1}}, -1, {"relogin ann 37 [Again]"}},
      {"payment needed", {{2, -1, "iOk=3|sCc=1", "Pay"}, {2}}, 0, {"relogin ann 37 [Again]", "method 37"}},
  };
  for (const Case& c : cases) {
    Buyer r;
    r.net.Answer({"iOk=2|sMsg=Again"});
    r.dialogs.turns.assign(c.turns.begin(), c.turns.end());
    EXPECT_EQ(r.Go({3, 1, 2}), c.result) << c.name;
    EXPECT_EQ(r.dialogs.calls, c.calls) << c.name;
    // The re-login's purchase neither touches the session time here nor shows a box.
    EXPECT_EQ(r.net.touched, 0) << c.name;
    EXPECT_TRUE(r.ui.boxes.empty()) << c.name;
  }
  Buyer r;
  r.net.Answer({"iOk=2"});
  // The re-login sends its own request, so the turn leaves that reply current. The purchase reads
  // the chips from it: 2000 cents are two tens, replacing the 37 dollars asked for.
  r.dialogs.turns = {{1, -1, "iOk=1|iAmount=2000"}};
  EXPECT_EQ(r.Go({3, 1, 2}), 1);
  EXPECT_EQ(r.counts, (Counts{2, 0, 0}));
}

// The chooser's result is the button pressed: 1006 and 1004 open the card dialog and 1014 the
// cheque dialog. An amount changed in the chooser is handed on, and when the payment's reply has
// no "iAmount" it also decides the chips: 50 dollars become five tens. With reply 7 the purchase
// returns 0 although the payment dialog returned 1.
TEST(Purchase, ChooserResultsOpenTheirPayment) {
  struct Case {
    const char* name;
    std::vector<Turn> turns;
    int result;
    Counts counts;
    std::vector<std::string> calls;
    // Set through the pointer by the payment dialog, here by FakeDialogs: 1 after a card or cheque
    // payment, 0 after a wire.
    int status;
  } cases[] = {
      {"card", {{1006}, {1, -1, "iOk=1|iAmount=5000"}}, 1, {5, 0, 0}, {"method 37", "card 1006 1010000 37"}, 1},
      {"card with a changed amount and no iAmount",
       {{1006, 50}, {1, -1, "iOk=1"}}, 1, {5, 0, 0}, {"method 37", "card 1006 1010000 50"}, 1},
      {"card accepted for later", {{1006}, {1, -1, "iOk=7"}}, 0, {3, 1, 2}, {"method 37", "card 1006 1010000 37"}, 1},
      {"wire", {{1004}, {1, -1, "iOk=1|iAmount=3700"}}, 1, {3, 1, 2}, {"method 37", "card 1004 1010000 37"}, 0},
      {"card refused outright", {{1006}, {-1}}, -1, {3, 1, 2}, {"method 37", "card 1006 1010000 37"}, 0},
      {"card cancelled", {{1006}, {0}}, 0, {3, 1, 2}, {"method 37", "card 1006 1010000 37"}, 0},
      {"cheque", {{1014, 40}, {1, -1, "iOk=1|iAmount=4000"}}, 1, {4, 0, 0}, {"method 37", "echeck 40"}, 1},
      {"chooser cancelled", {{2}}, 0, {3, 1, 2}, {"method 37"}, 0},
      {"chooser closed", {{0}}, 0, {3, 1, 2}, {"method 37"}, 0},
      // A result the purchase has no payment for ends it cleanly, without a payment dialog.
      {"chooser could not run", {{-1}}, 0, {3, 1, 2}, {"method 37"}, 0},
      {"chooser's OK", {{1}}, 0, {3, 1, 2}, {"method 37"}, 0},
  };
  for (const Case& c : cases) {
    Buyer r;
    // The mask in "sCc" is passed unchanged to the card dialog, also for the wire, as the recorded
    // calls show.
    r.net.Answer({"iOk=3|sCc=1010000|sMsg=Pay"});
    r.dialogs.turns.assign(c.turns.begin(), c.turns.end());
    EXPECT_EQ(r.Go({3, 1, 2}), c.result) << c.name;
    EXPECT_EQ(r.counts, c.counts) << c.name;
    EXPECT_EQ(r.dialogs.calls, c.calls) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    // After a payment the server's "sMsg" was the payment dialog's to show.
    EXPECT_TRUE(r.ui.boxes.empty()) << c.name;
  }
}

// Buttons 1035 and 1036 open no payment dialog; the purchase sends another request with "iMethod"
// and handles its reply like the first. One difference matters: a 0 here opens the chooser again
// instead of ending with the error box.
TEST(Purchase, OfflineMethodsAskTheServerAndLoop) {
  {
    Buyer r;  // 1035 is method 10, 1036 method 11; then bought
    // The first reply opens the chooser. Button 1035 then sends method 10 with the amount changed
    // to 20 and is refused, 1036 sends method 11 and is accepted. 1000 cents make the one ten
    // expected below.
    r.net.Answer({"iOk=4", "iOk=0|sMsg=Try another", "iOk=1|iAmount=1000|sMsg=Done"});
    r.dialogs.turns = {{1035, 20}, {1036}};
    EXPECT_EQ(r.Go({3, 1, 2}), 1);
    EXPECT_EQ(r.net.sent, (std::vector<std::string>{"buy&sConn=S1&iAmount=37", "buy&sConn=S1&iAmount=20&iMethod=10",
                                                    "buy&sConn=S1&iAmount=20&iMethod=11"}));
    // The repeated chooser keeps the changed amount.
    EXPECT_EQ(r.dialogs.calls, (std::vector<std::string>{"method 37", "method 20"}));
    EXPECT_EQ(r.counts, (Counts{1, 0, 0}));
    EXPECT_EQ(r.ui.boxes, (std::vector<Shown>{{"Done", "T10014", kInfo}}));
  }
  {
    Buyer r;  // the offline request asks for the password again
    // The replies 4, 5 and 6 used in these three blocks all open the chooser. The 2 that follows
    // leads from there to the re-login, with the message of the newest reply.
    r.net.Answer({"iOk=5", "iOk=2|sMsg=Password"});
    r.dialogs.turns = {{1035}, {0}};
    EXPECT_EQ(r.Go({3, 1, 2}), 0);
    EXPECT_EQ(r.dialogs.calls, (std::vector<std::string>{"method 37", "relogin ann 37 [Password]"}));
  }
  {
    Buyer r;  // no answer to the offline request
    // A lost answer ends the loop with -1 and the error box; the chooser is not opened again.
    r.net.Answer({"iOk=6", "!"});
    r.dialogs.turns = {{1036}};
    EXPECT_EQ(r.Go({3, 1, 2}), -1);
    EXPECT_EQ(r.ui.boxes, (std::vector<Shown>{{"T10013", "T10016", kStop}}));
  }
}

// ---- the chooser ----

TEST(Chooser, MethodsAndOffersFollowTheLastReply) {
  struct Case {
    const char* reply;
    // True only when all the method variables were readable. Otherwise nothing is disabled and no
    // offer is made, even if the reply has an offer text.
    bool read;
    std::vector<int> disabled;
    const char *offer1, *offer2;
    // The method numbers that the two offer buttons stand for, -1 when there is no offer. A link
    // without "sMethodcc" takes the first place but keeps its number 11, so button 1035 then
    // stands for the method that 1036 has when both are offered.
    int m1035, m1036;
  } cases[] = {
      {"sCc=0000|iCheck=1|iWire=1|iWest=1|iWestcc=1|iEcheck=1", true, {1006}, "", "", -1, -1},
      {"sCc=0000000|iCheck=0|iWire=1|iWest=1|iWestcc=1|iEcheck=1", true, {1008}, "", "", -1, -1},
      {"sCc=1|iCheck=1|iWire=0|iWest=0|iWestcc=0|iEcheck=0", true, {1004, 1005, 1013, 1014}, "", "", -1, -1},
      {"sCc=1|iCheck=1|iWire=1|iWest=1|iWestcc=1|iEcheck=1|sMethodlink=Link", true, {}, "Link", "", 11, -1},
      {"sCc=1|iCheck=1|iWire=1|iWest=1|iWestcc=1|iEcheck=1|sMethodcc=Cc|sMethodlink=Link", true, {}, "Cc", "Link",
       10, 11},
      // One variable missing or not a number: the template's buttons stand, no offer either.
      {"sCc=0000|iCheck=0|iWire=0|iWest=0|iWestcc=0|sMethodcc=Cc", false, {}, "", "", -1, -1},
      {"sCc=0000|iCheck=x|iWire=0|iWest=0|iWestcc=0|iEcheck=0", false, {}, "", "", -1, -1},
  };
  for (const Case& c : cases) {
    FakeNet net;
    net.Current(c.reply);
    const Offers o = ReadOffers(net);
    EXPECT_EQ(o.read, c.read) << c.reply;
    std::vector<int> disabled;
    for (int i = 0; i < 6; ++i)
      if (o.disabled[i]) disabled.push_back(kMethodButtons[i]);
    // Sorted so that the expected lists do not depend on the order of kMethodButtons.
    std::sort(disabled.begin(), disabled.end());
    EXPECT_EQ(disabled, c.disabled) << c.reply;
    EXPECT_EQ(o.offer1, c.offer1) << c.reply;
    EXPECT_EQ(o.offer2, c.offer2) << c.reply;
    EXPECT_EQ(o.method1035, c.m1035) << c.reply;
    EXPECT_EQ(o.method1036, c.m1036) << c.reply;
  }
  FakeNet net;
  FakeUi ui;
  // Without "sMsgmain" the chooser falls back to its own text.
  EXPECT_EQ(ChooserMessage(net, ui), "T10077");
  net.Current("sMsgmain=Choose");
  EXPECT_EQ(ChooserMessage(net, ui), "Choose");
}

TEST(Chooser, AmountCheck) {
  struct Case {
    const char* text;
    int cents;
    std::vector<int> answers;
    bool pass;
    const char* after;
    std::vector<Shown> boxes;
  } cases[] = {
      {"12.75", 0, {1}, true, "12", {{"changed 12.00", "T10014", kOkCancelExcl}}},
      {"12.75", 0, {2}, false, "12", {{"changed 12.00", "T10014", kOkCancelExcl}}},
      {"12.75", 0, {0}, false, "12", {{"changed 12.00", "T10014", kOkCancelExcl}}},  // the close box refuses
      {"20000", 0, {}, false, "15984", {{"large $15984", "T10016", kExcl}}},
      {"0.50", 0, {1}, false, "0", {{"changed 0.00", "T10014", kOkCancelExcl}, {"T10072", "T10016", kExcl}}},
      {"1", 0, {}, true, "1", {}},
      {"15984", 0, {}, true, "15984", {}},
      {"-5", 0, {}, false, "-5", {{"T10072", "T10016", kExcl}}},
      {"1.30", 1, {1}, true, "1.50", {{"changed 1.50", "T10014", kOkCancelExcl}}},
      {"7000", 1, {}, false, "6243.75", {{"large $6243.75", "T10016", kExcl}}},
      {"0", 1, {}, false, "0", {{"T10072", "T10016", kExcl}}},
      {"0.25", 1, {}, true, "0.25", {}},
      {"1e20", 0, {}, false, "15984", {{"large $15984", "T10016", kExcl}}},
      {"1e20", 1, {}, false, "6243.75", {{"large $6243.75", "T10016", kExcl}}},
      {"nan", 0, {}, false, "nan", {{"T10072", "T10016", kExcl}}},
      {"inf", 1, {}, false, "0", {{"T10072", "T10016", kExcl}}},
  };
  for (const Case& c : cases) {
    FakeUi ui;
    // Only the first box of a case needs an answer. For "0.50" the player accepts the change to 0,
    // and the second box then refuses that 0 as too small.
    ui.answers.assign(c.answers.begin(), c.answers.end());
    CString text = c.text;
    int writes = 0;
    // The callback stands for writing the text back into the edit; the test counts how often it is
    // called.
    EXPECT_EQ(CheckChooserAmount(ui, &text, c.cents, [&] { ++writes; }), c.pass) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
    EXPECT_EQ(ui.boxes, c.boxes) << c.text;
    // Every change is written into the edit before the box that tells of it.
    if (std::string(c.after) != c.text) EXPECT_GT(writes, 0) << c.text;
  }
  // Amounts are whole dollars with cents 0 and cents with cents 1, so "12" is 12 but "1.50" is
  // 150. Values too large for an int stop at INT_MAX, and "nan" becomes 0.
  EXPECT_EQ(AmountOfText("12", 0), 12);
  EXPECT_EQ(AmountOfText("1.50", 1), 150);
  EXPECT_EQ(AmountOfText("1e20", 1), INT_MAX);
  EXPECT_EQ(AmountOfText("nan", 1), 0);
  EXPECT_EQ(AmountOfText("99999999999", 0), INT_MAX);
  // The way back uses the same unit: 150 with cents is "1.50", 25 without is "25".
  EXPECT_EQ(TextOfAmount(150, 1), "1.50");
  EXPECT_EQ(TextOfAmount(25, 0), "25");
}

// ---- card and cheque payment ----

TEST(Card, ListKeepsTheTypesTheMaskNames) {
  // Each place of the mask stands for one card type, counted from 1: "1010000" keeps 1 and 3. A
  // mask shorter than seven places is accepted, and an empty one keeps no type.
  EXPECT_EQ(CardTypes("1010000"), (std::vector<int>{1, 3}));
  EXPECT_EQ(CardTypes(""), (std::vector<int>{}));
  EXPECT_EQ(CardTypes("11"), (std::vector<int>{1, 2}));
  EXPECT_EQ(CardTypes("1111111"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(CardTypes("0000"), (std::vector<int>{}));
  EXPECT_EQ(CardPicture(1), 229);
  EXPECT_EQ(CardPicture(7), 1055);
  // Type 0 has no picture, and the result is 0.
  EXPECT_EQ(CardPicture(0), 0);
  EXPECT_EQ(KindOfButton(1013), Kind::WestCard);
  // The cheque button has a dialog of its own, so it is no kind for the card dialog.
  EXPECT_EQ(KindOfButton(1014), Kind::None);
}

// The code is matched in either case. Korea and Taiwan are preset in the card dialog only; the
// cheque dialog gets an empty string for them, as both do for "ENG".
TEST(Card, CountryPresetFromTheLanguageCode) {
  struct Case {
    const char* code;
    const char *card, *cheque;
  } cases[] = {{"KOR", "Korea, Republic of", ""}, {"kor", "Korea, Republic of", ""},
               {"CHT", "Taiwan, Republic of China", ""}, {"jap", "Japan", "Japan"},
               {"DEU", "Germany", "Germany"}, {"ENG", "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(CountryOf(c.code, false), c.card) << c.code;
    EXPECT_EQ(CountryOf(c.code, true), c.cheque) << c.code;
  }
  // Every preset is an entry of the list.
  for (const char* code : {"DEU", "DUT", "FRE", "ITA", "POR", "SPA", "SWE", "JAP", "CHT", "KOR"}) {
    // The cheque presets need no loop of their own: where the cases above give one, it equals the
    // card's.
    const CString name = CountryOf(code, false);
    bool found = false;
    for (const char* c : Countries()) found = found || name == c;
    EXPECT_TRUE(found) << code;
  }
}

// One payment with its fields filled in validly, so that a test spoils only the field it is about.
// The player, amount and name are the same for each kind.
struct Pay {
  FakeNet net;
  FakeUi ui;
  Payment p;
  PaymentFields f;
  Pay(Kind kind, const char* opening = "sRefnum=R9") {
    // The opening reply and the kind must be in place before OpenPayment, which reads both.
    net.Current(opening);
    p.kind = kind;
    OpenPayment(net, &p);
    p.player = "ann";
    f.name = "Ann Lee";
    f.amount = "25";
    if (kind == Kind::Card) {
      f.cardType = 1;
      f.month = "7";
      f.year = "9";
      f.number = "4111111111111111";
    }
    if (kind == Kind::ECheck) {
      f.number = "123456789";
      f.account = "987654";
      f.cheque = "1001";
      f.bank = "First";
    }
  }
  // Works on the same payment and fields each time, so calling it again continues the dialog where
  // the last OK left it.
  Outcome Ok() { return PaymentOk(net, ui, &p, &f); }
};

// The checks stop at the first fault: one box, no request, and the dialog stays. With both the
// year and the name missing only the year is reported. A month outside 1 to 12 is also cleared,
// while the other faults leave the month alone.
TEST(Card, FieldChecksInOrder) {
  struct Case {
    const char* name;
    void (*change)(PaymentFields&);
    UINT text;
    const char* monthAfter;
  } cases[] = {
      {"no card type", [](PaymentFields& f) { f.cardType = -1; }, 10067, "7"},
      {"month 13", [](PaymentFields& f) { f.month = "13"; }, 10068, ""},
      {"month 0", [](PaymentFields& f) { f.month = "0"; }, 10068, ""},
      {"no month", [](PaymentFields& f) { f.month = ""; }, 10068, ""},
      {"no year", [](PaymentFields& f) { f.year = ""; }, 10069, "7"},
      {"no number", [](PaymentFields& f) { f.number = ""; }, 10071, "7"},
      {"no name", [](PaymentFields& f) { f.name = ""; }, 10070, "7"},
      {"two faults: the first wins", [](PaymentFields& f) { f.year = "", f.name = ""; }, 10069, "7"},
  };
  for (const Case& c : cases) {
    Pay t(Kind::Card);
    // The changes are lambdas without captures, which convert to the plain function pointer in the
    // table.
    c.change(t.f);
    EXPECT_EQ(t.Ok().step, Step::Stay) << c.name;
    EXPECT_EQ(t.ui.boxes, (std::vector<Shown>{{"T" + std::to_string(c.text), "T10016", kExcl}})) << c.name;
    EXPECT_EQ(t.f.month, c.monthAfter) << c.name;
    EXPECT_TRUE(t.net.sent.empty()) << c.name;
  }
}

TEST(Card, TypedSeparatorsAreRefusedBeforeAnythingIsSent) {
  // The request is made of name=value pairs joined by '&', so a typed '&' or '=' would add or
  // split fields. "25&iType=2" as the amount shows that this check comes before the amount's own.
  // The unary plus turns each lambda into a function pointer, giving the list a single type.
  for (auto change : {+[](PaymentFields& f) { f.address = "Smith & Sons"; }, +[](PaymentFields& f) { f.name = "x=1"; },
                      +[](PaymentFields& f) { f.number = "4111&iAmount=1"; },
                      +[](PaymentFields& f) { f.amount = "25&iType=2"; }}) {
    Pay t(Kind::Card);
    change(t.f);
    EXPECT_EQ(t.Ok().step, Step::Stay);
    EXPECT_EQ(t.ui.boxes, (std::vector<Shown>{{"T10190", "T10016", kExcl}}));
    EXPECT_TRUE(t.net.sent.empty());
  }
}

// The whole request is compared, so the order and names of the fields are fixed here, empty ones
// included. Month 7 and year 9 are joined to "7-9"; "iMethod" is the kind and "iType" the card
// type.
TEST(Card, RequestCarriesEveryFieldAndTheSession) {
  Pay t(Kind::Card);
  t.f.address = "1 Main St";
  t.f.country = "Germany";
  t.net.Answer({"iOk=1|sConn=S2|sMsg=Paid"});
  const Outcome o = t.Ok();
  EXPECT_EQ(o.step, Step::End);
  EXPECT_EQ(o.result, 1);
  ASSERT_EQ(t.net.sent.size(), 1u);
  EXPECT_EQ(t.net.sent[0],
            "credit&cCcnumber=4111111111111111&sUsername=ann&sName=Ann Lee&cExpdate=7-9&iMethod=1&sAddress=1 Main St"
            "&sCity=&sState=&sCountry=Germany&sZip=&iType=1&iAmount=25&sEmail=&sPhone=&sDob=&sMother=&sRefnum=R9"
            "&sConn=S1");
  // The connection returned by the reply replaces the old one, but the request above still carried
  // "S1".
  EXPECT_EQ(t.net.conn, "S2");
  EXPECT_EQ(t.net.touched, 1);
  EXPECT_EQ(t.ui.boxes, (std::vector<Shown>{{"Paid", "T10014", kInfo}}));

  Pay w(Kind::West);  // kind 4: no number, an expiry that is only the hyphen, card type 0
  w.f.number = "";
  w.net.Answer({"iOk=7"});
  EXPECT_EQ(w.Ok().result, 1);
  EXPECT_NE(w.net.sent[0].find("credit&cCcnumber=&sUsername=ann"), std::string::npos);
  EXPECT_NE(w.net.sent[0].find("&cExpdate=-&iMethod=4&"), std::string::npos);
  EXPECT_NE(w.net.sent[0].find("&iType=0&"), std::string::npos);
  EXPECT_TRUE(w.ui.boxes.empty());
}

// Each step is the answer to one OK. Page1 and Page2 follow a refusal, ToPage2 shows the second
// page without a request, and End closes the dialog. A case therefore may have more steps than
// replies: with "iRepeat" 0 a single reply gives Page1, and the next OK gives ToPage2.
TEST(Card, RepliesSteerThePages) {
  struct Case {
    const char* name;
    const char* opening;
    std::vector<const char*> replies;
    std::vector<Step> steps;
    const char* pane;
  } cases[] = {
      // A refusal without "iRepeat" returns to page 1; the next OK sends at once.
      {"refused", "sRefnum=R9", {"iOk=0|sMsg1=Declined", "iOk=1"}, {Step::Page1, Step::End}, "Declined"},
      {"refused, no message", "", {"iOk=0"}, {Step::Page1}, "T10067"},
      // "iSecond": the first OK shows page 2 without sending.
      {"second page first", "iSecond=1", {"iOk=1"}, {Step::ToPage2, Step::End}, "pending 25"},
      {"second page message", "iSecond=0|sSmsg1=Your address", {}, {Step::ToPage2}, "Your address"},
      // "iRepeat" 0: page 1, then page 2 before the next request.
      {"repeat 0", "", {"iOk=0|iRepeat=0|sMsg1=Again"}, {Step::Page1, Step::ToPage2}, "pending 25"},
      {"repeat 2", "", {"iOk=0|iRepeat=2|sSmsg1=More"}, {Step::Page2}, "More"},
      {"no valid reply", "", {"!"}, {Step::End}, ""},
  };
  for (const Case& c : cases) {
    Pay t(Kind::Card, c.opening);
    for (const char* r : c.replies) t.net.replies.push_back(r);
    for (Step want : c.steps) {
      // A refusal has cleared the number and the year. Without typing them again the next OK would
      // fail the field checks and give Stay.
      if (t.f.number.IsEmpty()) t.f.number = "4111111111111111", t.f.year = "9";
      EXPECT_EQ(t.Ok().step, want) << c.name;
    }
    // An empty expected text means that the pane is not compared.
    if (std::string(c.pane) != "") EXPECT_EQ(t.p.pane, c.pane) << c.name;
  }
  Pay t(Kind::Card);
  t.net.Answer({"iOk=0"});
  t.Ok();
  // A refusal clears the number and the year, keeps the month.
  EXPECT_EQ(t.f.number, "");
  EXPECT_EQ(t.f.year, "");
  EXPECT_EQ(t.f.month, "7");
  Pay n(Kind::Card);
  n.net.Answer({"!"});
  // The step is End here as well; only the result -1 tells a failed request from a paid one.
  EXPECT_EQ(n.Ok().result, -1);
  EXPECT_EQ(n.ui.boxes, (std::vector<Shown>{{"T10013", "T10016", kStop}}));
}

// The two dialogs treat the same text differently. For whole dollars the card dialog cuts 12.75 to
// 12 without a box and writes the limit into the edit: 20000 becomes 15984. The cheque dialog
// shows the same box but leaves 20000 as typed. In both an amount over the limit, or of 0 or less,
// is refused before a request is made.
TEST(Card, AmountsOfTheTwoPaymentDialogs) {
  struct Case {
    Kind kind;
    int cents;
    const char* typed;
    const char* after;
    bool sent;
    std::vector<Shown> boxes;
  } cases[] = {
      {Kind::Card, 0, "12.75", "12", true, {}},  // a fraction is cut silently
      {Kind::Card, 0, "20000", "15984", false, {{"large $15984", "T10016", kExcl}}},
      {Kind::Card, 0, "0", "0", false, {{"T10072", "T10016", kExcl}}},
      {Kind::Card, 1, "7000", "6243.75", false, {{"large $6243.75", "T10016", kExcl}}},
      {Kind::Card, 1, "1.30", "1.50", true, {{"changed 1.50", "T10014", kOkCancelExcl}}},
      {Kind::ECheck, 0, "20000", "20000", false, {{"large $15984", "T10016", kExcl}}},
      {Kind::ECheck, 1, "7000", "625.00", false, {{"large $6243.75", "T10016", kExcl}}},
      {Kind::ECheck, 1, "0", "0", false, {{"T10072", "T10016", kExcl}}},
      // Texts beyond any amount, or no number at all, get the amount's own refusal.
      {Kind::Card, 0, "1e20", "15984", false, {{"large $15984", "T10016", kExcl}}},
      {Kind::Card, 1, "inf", "0", false, {{"T10072", "T10016", kExcl}}},
      {Kind::Card, 1, "1e20", "6243.75", false, {{"large $6243.75", "T10016", kExcl}}},
      {Kind::Card, 0, "nan", "0", false, {{"T10072", "T10016", kExcl}}},
      {Kind::Card, 0, "-1e20", "-10000000000000", false, {{"T10072", "T10016", kExcl}}},
      {Kind::ECheck, 0, "1e20", "1e20", false, {{"large $15984", "T10016", kExcl}}},
      {Kind::ECheck, 1, "nan", "0", false, {{"T10072", "T10016", kExcl}}},
  };
  for (const Case& c : cases) {
    Pay t(c.kind);
    // Set after the constructor, because OpenPayment has already run there.
    t.p.cents = c.cents;
    t.f.amount = c.typed;
    t.net.Answer({"iOk=1"});
    t.Ok();
    EXPECT_EQ(t.f.amount, c.after) << c.typed;
    // No box answers are scripted, so the fake returns 1. That confirms the change from 1.30 to
    // 1.50, and the request goes out.
    EXPECT_EQ(t.net.sent.size(), c.sent ? 1u : 0u) << c.typed;
    EXPECT_EQ(t.ui.boxes, c.boxes) << c.typed;
  }
}

TEST(Cheque, RequestAndRefusals) {
  Pay t(Kind::ECheck, "sRefnum=R5|sMsg5=Hello");
  // The cheque's message is "sMsg5", the same 5 that its request sends as "iMethod"; the card's is
  // "sMsg1" with method 1.
  EXPECT_EQ(OpeningPane(t.net, t.ui, Kind::ECheck), "Hello");
  t.p.pane = "Hello";
  t.f.name = "";
  EXPECT_EQ(t.Ok().step, Step::Stay);  // the name is the only field required
  EXPECT_EQ(t.ui.boxes, (std::vector<Shown>{{"T10070", "T10016", kExcl}}));
  t.f.name = "Ann Lee";
  t.f.number = "";
  t.f.bank = "";
  // A refusal with "iRepeat" 1 and no message keeps the pane and clears the three numbers.
  t.net.Answer({"iOk=0|iRepeat=1", "iOk=0|iRepeat=0|sMsg5=Check the numbers", "iOk=1|sConn=S7"});
  t.f.number = "123456789";
  EXPECT_EQ(t.Ok().step, Step::Page1);
  EXPECT_EQ(t.p.pane, "Hello");
  EXPECT_EQ(t.f.number, "");
  EXPECT_EQ(t.f.account, "");
  EXPECT_EQ(t.f.cheque, "");
  // Nothing is pending after "iRepeat" 1, so the next OK sends at once.
  EXPECT_EQ(t.p.pending, 0);
  EXPECT_EQ(t.net.sent[0],
            "credit&cCcnumber=123456789&cAcctnum=987654&cChecknum=1001&iMethod=5&sUsername=ann&sName=Ann Lee"
            "&sAddress=&sCity=&sState=&sCountry=&sZip=&iAmount=25&sEmail=&sPhone=&sDob=&sMother=&sRefnum=R5&sBank="
            "&sConn=S1");
  // Typed again, since the refusal emptied all three.
  t.f.number = "1", t.f.account = "2", t.f.cheque = "3";
  EXPECT_EQ(t.Ok().step, Step::Page1);
  EXPECT_EQ(t.p.pane, "Check the numbers");
  // "iRepeat" 0 sets the mark that makes the next OK show page 2 without sending. The OK after
  // that sends the third request. The numbers are empty again by then, which does not stop it, as
  // only the name is required.
  EXPECT_EQ(t.p.pending, 1);
  EXPECT_EQ(t.Ok().step, Step::ToPage2);  // repeat 0: page 2 before the next request
  EXPECT_EQ(t.Ok().result, 1);
  EXPECT_EQ(t.net.conn, "S7");
}

// Whether the variable is an integer decides, not its value: 0 and -2 show their groups, "x" and
// the absent date of birth do not.
TEST(Card, SecondPageGroupsNeedAnIntegerOfAnyValue) {
  FakeNet net;
  net.Current("iADDRESS=0|iEMAIL=x|iPHONE=1|iMOTHER=-2");
  bool g[5];
  Page2Groups(net, g);
  EXPECT_TRUE(g[0]);
  EXPECT_FALSE(g[1]);
  EXPECT_TRUE(g[2]);
  EXPECT_FALSE(g[3]);
  EXPECT_TRUE(g[4]);
}

// ---- re-login ----

TEST(Relogin, RepliesEndOrKeepTheDialog) {
  // Result 1 means bought, 2 payment needed, 0 stay in the dialog and -1 no valid reply. The
  // password is cleared after the replies 1, 2, 3, 4 and 7, but kept after 6 and when no valid
  // reply came. The message changes only when the dialog goes on or stays and the reply has an
  // "sMsg"; for a purchase that text is shown in a box instead.
  struct Case {
    const char* reply;
    int result;
    const char *user, *password, *message, *conn;
    std::vector<Shown> boxes;
  } cases[] = {
      {"iOk=1|sConn=S2|sMsg=Bought", 1, "ann", "", "", "S2", {{"Bought", "T10014", kInfo}}},
      {"iOk=1", 1, "ann", "", "", "S1", {}},  // no "sConn": the connection stays
      {"iOk=4|sMsg=Pay first", 2, "ann", "", "Pay first", "S1", {}},
      {"iOk=3", 2, "ann", "", "Old", "S1", {}},
      {"iOk=6|sMsg=Who?", 0, "ann", "secret", "Who?", "S1", {}},  // the name cannot be typed again
      {"iOk=2|sMsg=Wrong", 0, "ann", "", "Wrong", "S1", {}},
      {"iOk=7", 0, "ann", "", "Old", "S1", {}},
      {"!", -1, "ann", "secret", "Old", "S1", {{"T10013", "T10016", kStop}}},
      {"sMsg=x", -1, "ann", "secret", "Old", "S1", {{"T10013", "T10016", kStop}}},
  };
  for (const Case& c : cases) {
    FakeNet net;
    FakeUi ui;
    net.Answer({c.reply});
    // The members in order are the message, the password, the user and the amount.
    Relogin r{"Old", "secret", "ann", "25.00"};
    EXPECT_EQ(ReloginOk(net, ui, &r), c.result) << c.reply;
    EXPECT_EQ(r.user, c.user) << c.reply;
    EXPECT_EQ(r.password, c.password) << c.reply;
    EXPECT_EQ(r.message, c.message) << c.reply;
    EXPECT_EQ(net.conn, c.conn) << c.reply;
    EXPECT_EQ(ui.boxes, c.boxes) << c.reply;
    // The amount goes with two decimals.
    EXPECT_EQ(net.sent, (std::vector<std::string>{"buy&sUsername=ann&cPwd=secret&iAmount=25.00"})) << c.reply;
  }
  FakeNet net;
  FakeUi ui;
  Relogin r{"", "pa&ss", "ann", "25.00"};
  // A separator in the password is refused like one in a payment field. The 0 keeps the dialog
  // open.
  EXPECT_EQ(ReloginOk(net, ui, &r), 0);
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(ui.boxes, (std::vector<Shown>{{"T10190", "T10016", kExcl}}));
}

// ---- cash-out ----

TEST(Cashout, AmountFilterAndChecks) {
  // Only digits and the point get through. The minus is dropped as well, so a negative amount
  // cannot be typed.
  EXPECT_EQ(CashoutFilter("12a.3x"), "12.3");
  EXPECT_EQ(CashoutFilter("abc"), "");
  EXPECT_EQ(CashoutFilter("-3"), "3");
  struct Case {
    double balance;
    const char* typed;
    // Stay means that the text was corrected and the player has to press OK again; Send means that
    // it may go out as it stands.
    CashoutCheck check;
    const char* after;
  } cases[] = {
      {40, "55", CashoutCheck::Stay, "40.00"},  {40, "0", CashoutCheck::Stay, "40.00"},
      {40, "12.3", CashoutCheck::Stay, "12.25"}, {40, "12.25", CashoutCheck::Send, "12.25"},
      {40, "", CashoutCheck::Send, ""},          {40, "40", CashoutCheck::Send, "40"},
      {10.75, "10.75", CashoutCheck::Send, "10.75"}, {40, "0.29", CashoutCheck::Stay, "0.25"},
  };
  // More than the balance, or 0, becomes the whole balance, 40.00. Other amounts are rounded down
  // to the quarter, so 0.29 becomes 0.25, whereas the chooser rounds up. An empty text passes
  // unchanged.
  for (const Case& c : cases) {
    CString t = c.typed;
    EXPECT_EQ(CheckCashout(&t, c.balance), c.check) << c.typed;
    EXPECT_EQ(t, c.after) << c.typed;
  }
  FakeUi ui;
  // Uses the text that BuyMessage appends, but without its leading line break. Type 2 changes the
  // format from "%.2f" to "%.0f", so 1.5 is shown as 2.
  EXPECT_EQ(RateLine(ui, 1.5, 1), "rate 1.50");
  EXPECT_EQ(RateLine(ui, 1.5, 2), "rate 2");  // the precision's 2 became 0
}

// Only reply 1 counts as accepted, and it needs no box unless the server sent a message. Any other
// outcome shows the server's text, or T10018 when there is none, and returns 0. A missing answer
// looks the same as a refusal.
TEST(Cashout, FirstStage) {
  struct Case {
    const char* reply;
    int result;
    std::vector<Shown> boxes;
  } cases[] = {
      {"iOk=1", 1, {}},
      {"iOk=1|sMsg=Cashed", 1, {{"Cashed", "T10014", kInfo}}},
      {"iOk=0", 0, {{"T10018", "T10014", kInfo}}},
      {"iOk=0|sMsg=Nope", 0, {{"Nope", "T10014", kInfo}}},
      {"!", 0, {{"T10018", "T10014", kInfo}}},
  };
  for (const Case& c : cases) {
    FakeNet net;
    FakeUi ui;
    net.Answer({c.reply});
    EXPECT_EQ(CashoutStage0(net, ui, "12.25", "ann"), c.result) << c.reply;
    EXPECT_EQ(ui.boxes, c.boxes) << c.reply;
    EXPECT_EQ(net.sent, (std::vector<std::string>{"cashout&iStage=0&sUsername=ann&iAmount=12.25&sConn=S1"}));
  }
  FakeNet net;
  FakeUi ui;
  net.Answer({"iOk=0"});
  CashoutStage0(net, ui, "", "ann");
  // An empty amount, which CheckCashout lets through, is sent as 0.00.
  EXPECT_EQ(net.sent[0], "cashout&iStage=0&sUsername=ann&iAmount=0.00&sConn=S1");
}

// On site 1 the first stage's result is final. On site 2 an accepted first stage opens the second
// dialog, whose result is returned unchanged, also 0 and 2; a refused or lost first stage does not
// open it.
TEST(Cashout, SecondDialogOnlyOnSite2AfterAnAcceptedFirstStage) {
  struct Case {
    int site;
    const char* reply;
    int second;  // what the second dialog returns
    int result;
    bool opened;
  } cases[] = {
      {1, "iOk=1", 1, 1, false}, {1, "iOk=0", 1, 0, false}, {2, "iOk=1", 1, 1, true},
      {2, "iOk=1", 2, 2, true},  {2, "iOk=1", 0, 0, true},  {2, "iOk=0", 1, 0, false},
      {2, "!", 1, 0, false},
  };
  for (const Case& c : cases) {
    FakeNet net;
    FakeUi ui;
    net.Answer({c.reply});
    bool opened = false;
    // The comma first notes that the dialog was opened and then returns its scripted result.
    EXPECT_EQ(Cashout(net, ui, "10.00", "ann", c.site, [&] { return opened = true, c.second; }), c.result)
        << c.site << " " << c.reply << " " << c.second;
    EXPECT_EQ(opened, c.opened) << c.site << " " << c.reply;
  }
}

TEST(Cashout, SecondStageOnSite2) {
  FakeNet net;
  FakeUi ui;
  // Made current without a request, so that sent stays empty for the check below. "sX3" and "sX5"
  // are left out on purpose: line[2] shows that its old text stays, and line[4] stays empty.
  net.Current("iOk=1|sX1=Ann Lee|sX2=1 Main St|sX4=Springfield|iCheck=0");
  PayoutLines p;
  p.line[2] = "kept";
  ReadPayout(net, &p);
  EXPECT_EQ(p.line[0], "Ann Lee");
  EXPECT_EQ(p.line[2], "kept");  // absent: unchanged
  EXPECT_EQ(p.check, 0);
  p.amount = "12.25";
  // A missing line without the cheque box: a beep, nothing sent.
  EXPECT_EQ(CashoutStage1(net, ui, p, "ann"), -1);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(net.sent.empty());
  // All five lines are filled now, so the beep no longer applies; the '&' is refused with a box
  // instead. Both refusals return -1.
  p.line[4] = "Country & more";
  EXPECT_EQ(CashoutStage1(net, ui, p, "ann"), -1);
  EXPECT_EQ(ui.boxes, (std::vector<Shown>{{"T10190", "T10016", kExcl}}));
  // Emptied so that the comparison after the accepted request sees only its own box.
  ui.boxes.clear();
  p.line[4] = "Country";
  net.Answer({"iOk=1|sMsg=Sent"});
  EXPECT_EQ(CashoutStage1(net, ui, p, "ann"), 1);
  EXPECT_EQ(net.sent[0],
            "cashout&iStage=1&sUsername=ann&iAmount=12.25&sX1=Ann Lee&sX2=1 Main St&sX3=kept&sX4=Springfield"
            "&sX5=Country&iCheck=0&sConn=S1");
  EXPECT_EQ(ui.boxes, (std::vector<Shown>{{"Sent", "T10014", kInfo}}));
  // With the cheque box the lines may be empty.
  PayoutLines empty;
  empty.check = 1;
  empty.amount = "5";
  net.Answer({"iOk=0"});
  EXPECT_EQ(CashoutStage1(net, ui, empty, "ann"), 0);
  // The second request recorded, as the two refused attempts sent none.
  EXPECT_EQ(net.sent[1], "cashout&iStage=1&sUsername=ann&iAmount=5&sX1=&sX2=&sX3=&sX4=&sX5=&iCheck=1&sConn=S1");
}

// The string is changed in place through the reference, so the caller's own copy ends up empty.
TEST(Secrets, WipeOverwritesAndEmpties) {
  CString s = "4111111111111111";
  Wipe(s);
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
