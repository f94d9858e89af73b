# Release builds are made as Debian makes the programs it ships: hardened
# with the flags of its package builds, and stripped as it strips them.

# The hardening flags come from dpkg-buildflags where it exists, since it
# knows each architecture's and each release's. Its debug, optimisation
# and file-path flags are left out: those are the build type's own.
find_program(ZP_DPKG_BUILDFLAGS dpkg-buildflags)
function(zp_dpkg_buildflags flag result)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            "DEB_${flag}_MAINT_STRIP=-g -O2" ${ZP_DPKG_BUILDFLAGS} --get ${flag}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

if(ZP_DPKG_BUILDFLAGS)
  zp_dpkg_buildflags(CPPFLAGS cpp_flags)
  zp_dpkg_buildflags(CXXFLAGS cxx_flags)
  zp_dpkg_buildflags(LDFLAGS ZP_HARDENING_LINK)
  set(ZP_HARDENING_COMPILE ${cpp_flags} ${cxx_flags})
else()
  set(ZP_HARDENING_COMPILE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fPIE -Wformat -Werror=format-security)
  set(ZP_HARDENING_LINK -pie -Wl,-z,relro -Wl,-z,now)
endif()
add_compile_options("$<$<CONFIG:Release>:${ZP_HARDENING_COMPILE}>")
add_link_options("$<$<CONFIG:Release>:${ZP_HARDENING_LINK}>")

# Installed stripped (`cmake --install --strip`, and the package), the
# programs lose what Debian strips besides the symbols: the compiler's
# notes in .comment and .note. Each path is below the install prefix.
function(zp_strip_as_debian)
  foreach(program IN LISTS ARGN)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
  endforeach()
endfunction()
