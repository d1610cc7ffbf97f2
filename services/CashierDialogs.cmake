# The cashier: chip purchase, payment-method chooser, card and cheque payment, purchase
# re-login and cash-out. The decisions (CashierLogic) need no window.
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CashierLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CashierSite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CashierUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientBuy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientMethod.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaymentDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientCCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientECheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientRelogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientCashout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientCashoutTo.cpp)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/cashier ${CMAKE_CURRENT_BINARY_DIR}/tests/cashier)
