# The second part of the library: sound and music, pictures, bitmap buttons, skinned dialogs,
# the message box and the table widgets.
target_sources(Tavrin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BmpFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DibBitmap.cpp)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/widgets ${CMAKE_CURRENT_BINARY_DIR}/tests/widgets)
