; Zorvanel's Windows installer: per user, no administrator rights. Everything
; it makes lies in the user's own folders and under HKEY_CURRENT_USER, and the
; uninstaller removes exactly that. The remembered password
; (HKEY_CURRENT_USER\software\qoxtv) is the user's data, not part of the
; installation: it stays.
;
; Built by packaging/windows/CMakeLists.txt:
;   makensis -DVERSION=1.0.0.0 -DSTAGE=<folder with the files> -DICON=<zorvanel.ico> -DOUTPUT=<setup.exe> zorvanel.nsi
; Silent: setup.exe /S, and "<install folder>\uninstall.exe" /S.

Unicode true
; The 64-bit stub: the programs are 64-bit, and so is the Wine the tests use.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvanel"
; The Explorer verb on every file ("*"), in the user's own classes.
!define VERB_KEY "Software\Classes\*\shell\Zorvanel"
!define PUBLISHER "the Zorvanel developers"

Name "Zorvanel"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Zorvanel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zorvanel ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Zorvanel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; The same version block as Zorvanel.exe's.
VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Zorvanel"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "可加密任意文件"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

Section "Zorvanel"
  SetOutPath "$INSTDIR"
  File "${STAGE}/Zorvanel.exe"
  File "${STAGE}/zorvanel-cli.exe"
  File "${STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Zorvanel.lnk" "$INSTDIR\Zorvanel.exe"
  ; Send To hands every selected file to one Zorvanel.exe.
  CreateShortcut "$SENDTO\Zorvanel.lnk" "$INSTDIR\Zorvanel.exe"

  WriteRegStr HKCU "${VERB_KEY}" "" "用 Zorvanel 加密或解密"
  WriteRegStr HKCU "${VERB_KEY}" "Icon" "$INSTDIR\Zorvanel.exe,0"
  WriteRegStr HKCU "${VERB_KEY}\command" "" '"$INSTDIR\Zorvanel.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zorvanel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Zorvanel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Zorvanel.exe"
  Delete "$INSTDIR\zorvanel-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: whatever the user put into the folder stays, and the folder with it.
  RMDir "$INSTDIR"
  ; A profile has no Programs folder until a first per-user installation makes
  ; one; left empty, it goes as well.
  RMDir "$LOCALAPPDATA\Programs"

  Delete "$SMPROGRAMS\Zorvanel.lnk"
  Delete "$SENDTO\Zorvanel.lnk"

  DeleteRegKey HKCU "${VERB_KEY}"
  ; The keys above the verb, if the installer made them and nothing else uses them.
  DeleteRegKey /ifempty HKCU "Software\Classes\*\shell"
  DeleteRegKey /ifempty HKCU "Software\Classes\*"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  DetailPrint "记住的密码是用户的数据，保留在注册表 HKEY_CURRENT_USER\software\qoxtv 中。"
SectionEnd
