# One step of the page's build, run by the target `web` as `cmake -P` (web/CMakeLists.txt):
#   STEP=npm-ci   copies package.json and package-lock.json into STAGE (creating it) and runs
#                 `npm ci` there; on success touches STAMP.
#   STEP=bundle   copies the page's sources and tests beside the packages and bundles the
#                 page into WWW with build.mjs; does nothing when the packages are missing
#                 (the npm-ci step has said why).
# With REQUIRED false (KOVA_BUILD_WEB=AUTO) a failed `npm ci` is no build failure: the step
# says so in one message naming -DKOVA_BUILD_WEB=OFF, removes the old page, leaves the reason
# in NOTE (the page's tests read it and are skipped) and ends with success, so that the rest
# of the build goes on; the next build tries again. With REQUIRED true (KOVA_BUILD_WEB=ON) it
# is an error.
# Variables: STEP, SOURCE (web/), STAGE, WWW, STAMP, NOTE, REQUIRED, NPM (npm-ci), NPM_CACHE
# (npm-ci), NODE (bundle).
cmake_minimum_required(VERSION 3.25)

if(STEP STREQUAL "npm-ci")
  file(MAKE_DIRECTORY "${STAGE}")
  file(COPY "${SOURCE}/package.json" "${SOURCE}/package-lock.json" DESTINATION "${STAGE}")
  file(REMOVE "${STAMP}")
  set(log "${STAGE}/npm-ci.log")
  execute_process(
    COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error --cache "${NPM_CACHE}"
    WORKING_DIRECTORY "${STAGE}"
    RESULT_VARIABLE status
    OUTPUT_FILE "${log}" ERROR_FILE "${log}"
    TIMEOUT 1200)
  if(status EQUAL 0)
    file(TOUCH "${STAMP}")
    file(REMOVE "${NOTE}")
    return()
  endif()
  # What went wrong, in npm's words: its first error of the form "XError: ..." (the registry
  # unreachable, say), else its first error line.
  file(STRINGS "${log}" said REGEX "^npm (ERR!|error) ")
  list(FILTER said EXCLUDE REGEX "A complete log of this run|^npm (ERR!|error) +at |^npm (ERR!|error) *$")
  set(errors ${said})
  list(FILTER errors INCLUDE REGEX "^npm (ERR!|error) +[A-Za-z]*Error: ")
  if(errors)
    list(GET errors 0 first)
  elseif(said)
    list(GET said 0 first)
  else()
    set(first "status ${status}")
  endif()
  string(REGEX REPLACE "^npm (ERR!|error) +" "" first "${first}")
  if(REQUIRED)
    file(READ "${log}" output)
    message(NOTICE "${output}")
    message(FATAL_ERROR "Web page: npm ci failed (${first}), and KOVA_BUILD_WEB=ON makes the "
                        "page required. Configure with -DKOVA_BUILD_WEB=OFF to build "
                        "everything else without the page.")
  endif()
  set(note "npm ci failed (${first}; npm's output in ${log})")
  file(WRITE "${NOTE}" "${note}\n")
  file(REMOVE_RECURSE "${WWW}")
  message(NOTICE "Web page: not built: ${note}. The rest of the build goes on and the page's "
                 "tests are skipped; configure with -DKOVA_BUILD_WEB=OFF to build without the "
                 "page, or make it a requirement with -DKOVA_BUILD_WEB=ON.")
elseif(STEP STREQUAL "bundle")
  if(NOT EXISTS "${STAMP}")
    return()  # npm ci failed and said so
  endif()
  file(REMOVE_RECURSE "${STAGE}/src" "${STAGE}/tests")
  file(COPY "${SOURCE}/src" "${SOURCE}/tests" "${SOURCE}/build.mjs" "${SOURCE}/dev-server.mjs"
       DESTINATION "${STAGE}")
  execute_process(COMMAND "${NODE}" "${STAGE}/build.mjs" --outdir "${WWW}"
                  WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Web page: bundling the page into ${WWW} failed (status ${status})")
  endif()
else()
  message(FATAL_ERROR "pageStep.cmake: STEP is '${STEP}', not npm-ci or bundle")
endif()
