# The build type of a single-configuration generator (Make, Ninja) when none is given:
# Release, since the programs' speed is what their users measure. A multi-configuration
# generator (Ninja Multi-Config) builds the configuration asked for at build time.
get_property(kova_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT kova_multi_config AND NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING
      "Build type of a single-configuration generator: Release, RelWithDebInfo, Debug, MinSizeRel"
      FORCE)
  message(STATUS "Build type: none given, so Release (-DCMAKE_BUILD_TYPE=... for another)")
elseif(NOT kova_multi_config)
  message(STATUS "Build type: ${CMAKE_BUILD_TYPE}")
endif()
if(NOT kova_multi_config)
  set_property(CACHE CMAKE_BUILD_TYPE PROPERTY STRINGS Release RelWithDebInfo Debug MinSizeRel)
endif()
