# Sound and music, pictures, bitmap buttons, skinned dialogs, the message box and the table
# widgets.
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BmpFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DibBitmap.cpp)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/widgets ${CMAKE_CURRENT_BINARY_DIR}/tests/widgets)
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClientMultimedia.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DibBitmapButton.cpp)
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClientFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientMoney.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientAnim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentityStyle.cpp)
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CustomDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgBox.cpp)
