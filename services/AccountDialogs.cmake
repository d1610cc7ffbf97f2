# The account dialogs: establish, log-in, new player, statement, options, contact and
# tell-a-friend. Their decisions (AccountLogic) need no window.
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AccountLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientEstablish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientNewUser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientStatement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientContact.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientFriend.cpp)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/accounts ${CMAKE_CURRENT_BINARY_DIR}/tests/accounts)
