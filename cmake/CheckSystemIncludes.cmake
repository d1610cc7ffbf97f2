# The system code's one seam: every file of the system's folders includes only the standard
# library and the repository's own headers (the platform, the system, the identity
# component), never SDL, libcurl, SQLite, sockets or another header of the machine.
# cmake -DROOT=<folder> -DDIRS="services;floor;games" -P CheckSystemIncludes.cmake
# Test code (tests/ and testing/ folders) is not system code.
if(NOT ROOT OR NOT DIRS)
  message(FATAL_ERROR "usage: cmake -DROOT=folder -DDIRS=\"a;b\" -P CheckSystemIncludes.cmake")
endif()

set(standard
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem
  format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
  latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
  ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)
# The outside components the system binds: the identity, the walk-through engine's and the
# fast-blit library's interfaces.
set(own "^((platform|services|floor|games|langpacks|outside/identity)/|outside/engine/AckEngine\\.h$|outside/wing/WinG\\.h$)")

set(bad "")
foreach(dir ${DIRS})
  if(NOT IS_DIRECTORY "${ROOT}/${dir}")
    message(FATAL_ERROR "${ROOT}/${dir}: no such folder")
  endif()
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.inc")
  foreach(file ${files})
    if(file MATCHES "/(tests|testing)/")
      continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(name "${CMAKE_MATCH_1}")
        list(FIND standard "${name}" at)
        if(at LESS 0)
          list(APPEND bad "${file}: <${name}> is not a platform header")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(name "${CMAKE_MATCH_1}")
        if(NOT name MATCHES "${own}" OR name MATCHES "\\.\\.")
          list(APPEND bad "${file}: \"${name}\" is not a platform header")
        endif()
      else()
        list(APPEND bad "${file}: an include of no header the check can name: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "System code includes what only the platform may:\n${text}")
endif()
message(STATUS "System code includes only the platform's headers and the standard library")
