# cmake -DTOOL=<kivelle-release> -DWORK=<scratch folder> [-DEMULATOR=<runner>] -P release_roundtrip.cmake
# EMULATOR: what runs the tool in a cross build (CMAKE_CROSSCOMPILING_EMULATOR).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/kivelle-setup-0.2.0.exe" "setup program")

function(run expected_rc)
    execute_process(COMMAND ${EMULATOR} "${TOOL}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL expected_rc)
        message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}${err}")
    endif()
    set(out "${out}${err}" PARENT_SCOPE)
endfunction()

run(0 keygen "${WORK}/release.key")
file(READ "${WORK}/release.key.pub" public)
string(STRIP "${public}" public)

run(0 publish --app kivelle --version v0.2.0 --key "${WORK}/release.key"
    --base-url http://127.0.0.1:1 --out "${WORK}/tree" "${WORK}/kivelle-setup-0.2.0.exe")
if(NOT EXISTS "${WORK}/tree/v1/apps/kivelle/latest" OR NOT EXISTS "${WORK}/tree/files/kivelle/0.2.0/kivelle-setup-0.2.0.exe")
    message(FATAL_ERROR "publish wrote no tree")
endif()

run(0 verify "${WORK}/tree" --app kivelle --key "${public}")
if(NOT out MATCHES "дерево в порядке")
    message(FATAL_ERROR "verify: ${out}")
endif()

# A key that did not sign the tree.
run(0 keygen "${WORK}/other.key")
file(READ "${WORK}/other.key.pub" other)
string(STRIP "${other}" other)
run(1 verify "${WORK}/tree" --app kivelle --key "${other}")

# Unknown and incomplete options are usage errors.
run(2 publish --app kivelle --bogus x)
if(NOT out MATCHES "неизвестный или неполный параметр --bogus")
    message(FATAL_ERROR "unknown option: ${out}")
endif()
run(2 verify "${WORK}/tree" --app)
run(2 keygen)
