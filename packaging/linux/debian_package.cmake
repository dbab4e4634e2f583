# The Debian package: `cpack --config <build>/CPackConfig.cmake` packs what
# `cmake --install` installs, under /usr, with stripped programs and the
# dependencies dpkg-shlibdeps reads off them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Zorvanel developers")
set(CPACK_PACKAGE_CONTACT "Zorvanel developers <dev@zorvanel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "encrypt and decrypt files with a password")
set(CPACK_PACKAGE_DESCRIPTION [=[
Zorvanel encrypts one file at a time with a password and decrypts such a file
back. Decryption tells apart a file that is not encrypted, a wrong password
and a file that was changed, and writes nothing unless the whole content
checked out.

This package holds the small window program zorvanel (Chinese texts), the
command-line tool zorvanel-cli for scripts and terminals, the file type of
encrypted files, and an entry in the context menu of Files, Dolphin, Nemo,
PCManFM and Caja that opens the selected files in the window. Files move
unchanged between these and the Windows program.

The format is kept for compatibility and is not strong cryptography: an
unsalted MD5 of the password is stored in every file.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files (Nautilus) shows the context-menu entry only through its Python
# extensions; the other file managers read their files without help. Qt's own
# dialogs speak the window's language only with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-nautilus, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
