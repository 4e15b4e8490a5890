# Install layout of a relocatable prefix: the programs find the shared libraries (in a
# -DBUILD_SHARED_LIBS=ON build) relative to themselves, $ORIGIN/<bin to lib>, so that an
# installed prefix runs wherever it is moved. Included before the targets are made.
file(RELATIVE_PATH KOVA_BIN_TO_LIB "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
if(BUILD_SHARED_LIBS)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/${KOVA_BIN_TO_LIB}")
endif()
