# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the project's compile rules; every library,
# program, test and benchmark links it.
add_library(quillet_warnings INTERFACE)
target_compile_options(quillet_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast -Wsuggest-override
  $<$<BOOL:${QUILLET_WERROR}>:-Werror>)
target_compile_definitions(quillet_warnings INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# -fsanitize=undefined leaves out a float converted to an integer that cannot
# hold it (a pitch of 1e22 counted in cells), so that check is named too.
if(QUILLET_SANITIZE)
  target_compile_options(quillet_warnings INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(quillet_warnings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
