# pkg-config files for the two libraries (kova-timelib.pc, kova-swath.pc), relocatable:
# each finds its prefix from its own place (${pcfiledir}). The headers are included as
# <kova/qtk_time.h> and <kova/bnd_swath.h>.
file(RELATIVE_PATH KOVA_PC_TO_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig"
     "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" KOVA_PC_TO_PREFIX "${KOVA_PC_TO_PREFIX}")
file(RELATIVE_PATH KOVA_PC_PREFIX_TO_LIBDIR "${CMAKE_INSTALL_PREFIX}"
     "${CMAKE_INSTALL_FULL_LIBDIR}")
file(RELATIVE_PATH KOVA_PC_PREFIX_TO_INCLUDEDIR "${CMAKE_INSTALL_PREFIX}"
     "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
file(RELATIVE_PATH KOVA_PC_PREFIX_TO_DATADIR "${CMAKE_INSTALL_PREFIX}"
     "${CMAKE_INSTALL_FULL_DATADIR}/kova")
# The libraries are written in C++ behind a C interface: a static library needs the C++
# runtime and the mathematics library at link time, a shared one carries them itself.
if(BUILD_SHARED_LIBS)
  set(KOVA_PC_LIBS_PRIVATE "-lstdc++ -lm")
  set(KOVA_PC_LIBS_STATIC "")
else()
  set(KOVA_PC_LIBS_PRIVATE "")
  set(KOVA_PC_LIBS_STATIC " -lstdc++ -lm")
endif()
foreach(lib timelib swath)
  if(TARGET kova_${lib})
    if(lib STREQUAL "timelib")
      set(KOVA_PC_DESCRIPTION
          "KOVA time library: CCSDS ASCII time, TAI, Julian dates, leap seconds")
    else()
      set(KOVA_PC_DESCRIPTION "KOVA swath library: swath model parameters and swath bounds")
    endif()
    set(KOVA_PC_LIB ${lib})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/kova-lib.pc.in
                   ${PROJECT_BINARY_DIR}/kova-${lib}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/kova-${lib}.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endif()
endforeach()

# The manual pages of the programs, written by hand in docs/man.
file(GLOB KOVA_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
install(FILES ${KOVA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
