# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every program is built hardened as Debian builds its own packages
# (dpkg-buildflags): the stack protector, and the checked variants of the C
# library's string and memory functions; linked read-only after relocation
# with every symbol bound at start, so no table of addresses stays writable.
# Included before the targets are made, so that they all get it.

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# _FORTIFY_SOURCE works only where the compiler optimises. The sanitizer and
# fuzzer builds check the same calls finer themselves and are left without it,
# and a level given in CXXFLAGS (dpkg-buildflags' own) is kept.
if(NOT QUILLET_SANITIZE AND NOT QUILLET_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
