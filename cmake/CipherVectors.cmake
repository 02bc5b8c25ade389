# The fixed AES initialisation vectors of secure transmission. They must equal the devices' values: a device
# that offers RPAC but not ROAE is spoken to in CBC, and cannot read a request made with another vector.

foreach(mode CBC OFB)
    set(setting VELKOR_AES_${mode}_IV)
    set(${setting} "00000000000000000000000000000000" CACHE STRING
        "The devices' AES-${mode} initialisation vector, as 32 hexadecimal digits")

    string(LENGTH "${${setting}}" digits)
    if(NOT digits EQUAL 32 OR NOT "${${setting}}" MATCHES "^[0-9A-Fa-f]+$")
        message(FATAL_ERROR "${setting} must be 32 hexadecimal digits")
    endif()
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${${setting}}")
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/foundation/crypto/AESEncryptDecrypt.cpp
                 APPEND PROPERTY COMPILE_DEFINITIONS ${setting}=${bytes})
endforeach()
