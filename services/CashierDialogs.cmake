# The cashier: chip purchase, payment-method chooser, card and cheque payment, purchase
# re-login and cash-out. The decisions build without the dialog manager.
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CashierLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CashierSite.cpp)
if(EXISTS "${PROJECT_SOURCE_DIR}/platform/controls/CMakeLists.txt")
  target_sources(Tavrin PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CashierUi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientBuy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientMethod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientCCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientECheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientRelogin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientCashout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientCashoutTo.cpp)
endif()
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/cashier ${CMAKE_CURRENT_BINARY_DIR}/tests/cashier)
