; Zorvanel's Windows installer: per user, no administrator rights. Everything
; it makes lies in the user's own folders and under HKEY_CURRENT_USER, and the
; uninstaller removes exactly that. The remembered password and language
; (HKEY_CURRENT_USER\software\qoxtv) are the user's data, not part of the
; installation: it stays.
;
; The installation folder is Zorvanel's own: a chosen folder that already holds
; someone else's files gets a folder Zorvanel inside it, so no file of the
; user's is overwritten, nor deleted later by the uninstaller. The uninstaller
; deletes either all it has to or nothing: while a file of the installation is
; in use (Zorvanel.exe running), it stops before deleting anything, and says so
; (silently: exit code 2). Only with "_?=<install folder>" does the program
; that was started do the work itself, so that its caller waits for the exit
; code; without it, uninstall.exe starts a copy of itself in %TEMP% and ends.
;
; Built by packaging/windows/CMakeLists.txt:
;   makensis -DVERSION=1.0.0.0 -DSTAGE=<folder with the files> -DICON=<zorvanel.ico> -DOUTPUT=<setup.exe> zorvanel.nsi
; Silent: setup.exe /S [/D=<folder>], and
; "<install folder>\uninstall.exe" /S [_?=<install folder>].
;
; Languages: English and Chinese, chosen by the user's UI language as NSIS
; does (a Chinese UI gets Chinese, any other English, the first one listed).
; Every text it shows or writes (pages, messages, the Explorer verb, the
; shortcuts' descriptions) comes in both; the shortcuts keep the product's
; name, so the uninstaller finds them whichever language made them.

Unicode true
; The 64-bit stub: the programs are 64-bit, and so is the Wine the tests use.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvanel"
; The Explorer verb on every file ("*"), in the user's own classes.
!define VERB_KEY "Software\Classes\*\shell\Zorvanel"
; Files of the strong format (.zvn) open in Zorvanel on a double click: the
; extension names our file type, whose open verb starts the window with the file.
!define ZVN_KEY "Software\Classes\.zvn"
!define ZVN_TYPE "Zorvanel.StrongFile"
!define ZVN_TYPE_KEY "Software\Classes\Zorvanel.StrongFile"
!define PUBLISHER "the Zorvanel developers"

Name "Zorvanel"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Zorvanel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zorvanel ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Zorvanel.exe"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString VerbText ${LANG_ENGLISH} "Encrypt or decrypt with Zorvanel"
LangString VerbText ${LANG_SIMPCHINESE} "用 Zorvanel 加密或解密"
LangString StrongFileText ${LANG_ENGLISH} "Zorvanel encrypted file (strong encryption)"
LangString StrongFileText ${LANG_SIMPCHINESE} "Zorvanel 加密文件（强加密）"
LangString ShortcutText ${LANG_ENGLISH} "Encrypts any file"
LangString ShortcutText ${LANG_SIMPCHINESE} "可加密任意文件"
LangString FolderRefused ${LANG_ENGLISH} "The folder $\"$0$\" holds other files, and its $\"Zorvanel$\" is no empty folder either!$\r$\nPlease choose an empty folder."
LangString FolderRefused ${LANG_SIMPCHINESE} "文件夹“$0”中已有其他文件，其中的“Zorvanel”也不是空文件夹！$\r$\n请选择一个空文件夹。"
LangString FolderAppended ${LANG_ENGLISH} "The folder $\"$0$\" holds other files: Zorvanel will be installed in the folder $\"$INSTDIR$\" inside it, and the files there stay as they are."
LangString FolderAppended ${LANG_SIMPCHINESE} "文件夹“$0”中已有其他文件，Zorvanel 将安装到其中的文件夹“$INSTDIR”，不改动已有的文件。"
LangString FolderTaken ${LANG_ENGLISH} "The folder $\"$INSTDIR$\" holds other files: the installation was cancelled!"
LangString FolderTaken ${LANG_SIMPCHINESE} "文件夹“$INSTDIR”中已有其他文件，安装已取消！"
LangString FolderIsFile ${LANG_ENGLISH} "$\"$R1$\" is a file, not a folder!$\r$\nPlease choose a folder."
LangString FolderIsFile ${LANG_SIMPCHINESE} "“$R1”是文件，不是文件夹！$\r$\n请选择一个文件夹。"
LangString NotInstalledHere ${LANG_ENGLISH} "Zorvanel is not installed in the folder $\"$INSTDIR$\"!"
LangString NotInstalledHere ${LANG_SIMPCHINESE} "文件夹“$INSTDIR”中没有安装 Zorvanel！"
LangString FileInUse ${LANG_ENGLISH} "$\"$Blocked$\" is in use and cannot be deleted!$\r$\nPlease close every Zorvanel window and try again."
LangString FileInUse ${LANG_SIMPCHINESE} "“$Blocked”正在使用中，无法删除！$\r$\n请关闭所有 Zorvanel 窗口，然后重试。"
LangString NothingDeleted ${LANG_ENGLISH} "Zorvanel is still in use; no file was deleted."
LangString NothingDeleted ${LANG_SIMPCHINESE} "Zorvanel 仍在使用中，没有删除任何文件。"
LangString FilesInUse ${LANG_ENGLISH} "Some files are in use and cannot be deleted!$\r$\nPlease close every Zorvanel window and uninstall again."
LangString FilesInUse ${LANG_SIMPCHINESE} "有文件正在使用中，无法删除！$\r$\n请关闭所有 Zorvanel 窗口，然后再次卸载。"
LangString DataKept ${LANG_ENGLISH} "The remembered password and language are the user's data and stay in the registry under HKEY_CURRENT_USER\software\qoxtv."
LangString DataKept ${LANG_SIMPCHINESE} "记住的密码和语言是用户的数据，保留在注册表 HKEY_CURRENT_USER\software\qoxtv 中。"
LangString CannotFinish ${LANG_ENGLISH} "The uninstallation could not be finished!$\r$\nPlease uninstall again."
LangString CannotFinish ${LANG_SIMPCHINESE} "无法完成卸载！$\r$\n请再次卸载。"

; The same version block as Zorvanel.exe's.
VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Zorvanel"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "可加密任意文件"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Zorvanel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Encrypts any file"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

; One folder has many spellings: C:\Tools\.\Zorvanel, C:\TOOLS~1\Zorvanel,
; c:\tools\zorvanel and C:\Tools\Zorvanel\ all name C:\Tools\Zorvanel. Compared as
; written, a reinstall under another spelling took the installation for a
; stranger's folder and nested a second copy inside it. So every folder is
; brought to one form before it is compared or recorded: the full path
; ("." and ".." resolved), every short name of the part that exists written
; long, no trailing "\". NSIS compares strings without regard to case, as
; the file system does.
!macro CanonicalFolderBody
  Push $R1
  Push $R2
  Push $R3
  System::Call 'kernel32::GetFullPathNameW(w R0, i ${NSIS_MAX_STRLEN}, w .R1, p 0) i .R2'
  ${If} $R2 > 0
  ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
    StrCpy $R0 $R1
  ${EndIf}
  ; A drive's root keeps its own "\".
  ${Do}
    StrCpy $R1 $R0 1 -1
    StrLen $R2 $R0
    ${IfThen} $R1 != "\" ${|} ${ExitDo} ${|}
    ${IfThen} $R2 <= 3 ${|} ${ExitDo} ${|}
    StrCpy $R0 $R0 -1
  ${Loop}
  ; Only an existing path has a long form: the longest part that exists is
  ; written long, the rest ($R3) kept as given.
  StrCpy $R3 ""
  ${Do}
    System::Call 'kernel32::GetLongPathNameW(w R0, w .R1, i ${NSIS_MAX_STRLEN}) i .R2'
    ${If} $R2 > 0
    ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
      StrCpy $R0 "$R1$R3"
      ${ExitDo}
    ${EndIf}
    ${GetParent} $R0 $R2
    StrLen $R1 $R2
    ${If} $R1 <= 2
      StrCpy $R0 "$R0$R3"
      ${ExitDo}
    ${EndIf}
    StrLen $R1 $R2
    StrCpy $R1 $R0 "" $R1
    StrCpy $R3 "$R1$R3"
    StrCpy $R0 $R2
  ${Loop}
  Pop $R3
  Pop $R2
  Pop $R1
!macroend

; $R0 in the one form above.
Function CanonicalFolder
  !insertmacro CanonicalFolderBody
FunctionEnd
Function un.CanonicalFolder
  !insertmacro CanonicalFolderBody
FunctionEnd

; The file in the way of the folder $R0, in $R1: $R0 itself or a folder
; above it that is a file; empty when there is none.
Function FileInTheWay
  StrCpy $R1 $R0
  ${Do}
    ${If} ${FileExists} "$R1\*.*"
      StrCpy $R1 ""
      ${ExitDo}
    ${EndIf}
    ${IfThen} ${FileExists} $R1 ${|} ${ExitDo} ${|}
    ${GetParent} $R1 $R1
  ${LoopUntil} $R1 == ""
FunctionEnd

; What the folder $R0 (in the one form) is to this installer, in $FolderState:
;   own    the folder of the installation the Apps entry names, whose
;          spelling $R0 then takes (an upgrade goes there: its files are
;          ours to replace);
;   free   nothing there yet, or an empty folder;
;   taken  a folder with other files in it, or a file.
Var FolderState
Function ClassifyFolder
  Push $0
  Push $1
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    Push $R0
    StrCpy $R0 $0
    Call CanonicalFolder
    StrCpy $0 $R0
    Pop $R0
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $0 == $R0
  ${AndIf} ${FileExists} "$R0\uninstall.exe"
    StrCpy $FolderState own
    ; Spelled as the Apps entry spells it, whichever spelling was given.
    StrCpy $R0 $0
  ${ElseIfNot} ${FileExists} "$R0"
    StrCpy $FolderState free
  ${ElseIfNot} ${FileExists} "$R0\*.*"
    StrCpy $FolderState taken
  ${Else}
    StrCpy $FolderState free
    FindFirst $0 $1 "$R0\*.*"
    ${DoWhile} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
        StrCpy $FolderState taken
        ${ExitDo}
      ${EndIf}
      FindNext $0 $1
    ${Loop}
    FindClose $0
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Makes $INSTDIR a folder of Zorvanel's own, in the one form: the chosen
; folder when it is free or holds the earlier installation, else the folder
; Zorvanel inside it. Sets $Resolution to kept, appended, refused when that
; inner folder is taken as well ($INSTDIR then stays as chosen), or file when
; the chosen folder, or one above it, is a file (named in $R1).
Var Resolution
Function ResolveInstallFolder
  Push $R0
  StrCpy $R0 $INSTDIR
  Call CanonicalFolder
  StrCpy $INSTDIR $R0
  Call FileInTheWay
  ${If} $R1 != ""
    StrCpy $Resolution file
    Pop $R0
    Return
  ${EndIf}
  Call ClassifyFolder
  ${IfThen} $FolderState == own ${|} StrCpy $INSTDIR $R0 ${|}
  ${If} $FolderState == taken
    ; Never a drive's root: NSIS refuses one (AllowRootDirInstall).
    StrCpy $R0 "$INSTDIR\Zorvanel"
    Call ClassifyFolder
    ${If} $FolderState == taken
      StrCpy $Resolution refused
    ${Else}
      StrCpy $INSTDIR $R0
      StrCpy $Resolution appended
    ${EndIf}
  ${Else}
    StrCpy $Resolution kept
  ${EndIf}
  Pop $R0
FunctionEnd

; A silent install (/S /D=...) shows no directory page, so the folder it was
; given is checked here; a refused one ends the installer with exit code 2.
; The folder " /D=" names at the end of the command line, in $R0; empty
; without one. NSIS itself puts the default folder into $INSTDIR when /D=
; names a file, which would install where nobody asked, and takes /D= out of
; $CMDLINE: the process's own command line still holds it.
Function GivenFolder
  Push $R1
  Push $R2
  System::Call 'kernel32::GetCommandLineW() w .R1'
  StrCpy $R2 0
  ${Do}
    StrCpy $R0 $R1 4 $R2
    ${IfThen} $R0 == "" ${|} ${ExitDo} ${|}
    ${If} $R0 S== " /D="
      IntOp $R2 $R2 + 4
      StrCpy $R0 $R1 "" $R2
      ${ExitDo}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
  Pop $R2
  Pop $R1
FunctionEnd

Function .onInit
  ${If} ${Silent}
    Call GivenFolder
    ${IfThen} $R0 != "" ${|} StrCpy $INSTDIR $R0 ${|}
    Call ResolveInstallFolder
    ${If} $Resolution == refused
    ${OrIf} $Resolution == file
      SetErrorLevel 2
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Function DirectoryPageLeave
  Push $0
  StrCpy $0 $INSTDIR
  Call ResolveInstallFolder
  ${If} $Resolution == file
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(FolderIsFile)"
    StrCpy $INSTDIR $0
    Pop $0
    Abort
  ${ElseIf} $Resolution == refused
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(FolderRefused)"
    Pop $0
    Abort
  ${ElseIf} $Resolution == appended
    MessageBox MB_ICONINFORMATION|MB_OKCANCEL "$(FolderAppended)" IDOK appended
    StrCpy $INSTDIR $0
    Pop $0
    Abort
    appended:
    ; The page takes $INSTDIR from its text box once more after this
    ; function: the box must name the folder too.
    SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$INSTDIR"
  ${Else}
    SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$INSTDIR"
  ${EndIf}
  Pop $0
FunctionEnd

; The outermost folder this installation made: it and every folder between it
; and $INSTDIR are the installer's, and the uninstaller removes them when they
; are empty. Empty when the installation folder was there before.
Var OutermostMade

Section "Zorvanel"
  ; The folder was chosen on the directory page or in .onInit; this is the
  ; last look before anything is written, in case files came in since.
  Push $R0
  StrCpy $R0 $INSTDIR
  Call ClassifyFolder
  Pop $R0
  ${If} $FolderState == taken
    MessageBox MB_ICONSTOP|MB_OK "$(FolderTaken)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${ElseIf} $FolderState == own
    ; An upgrade makes no folder; the first installation's record stays true.
    ReadRegStr $OutermostMade HKCU "${UNINSTALL_KEY}" "OutermostCreatedFolder"
  ${Else}
    StrCpy $OutermostMade ""
    StrCpy $0 $INSTDIR
    ${DoUntil} ${FileExists} "$0\*.*"
      StrCpy $OutermostMade $0
      ${GetParent} $0 $0
      ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
    ${Loop}
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${STAGE}/Zorvanel.exe"
  File "${STAGE}/zorvanel-cli.exe"
  File "${STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Zorvanel.lnk" "$INSTDIR\Zorvanel.exe" "" "" "" SW_SHOWNORMAL "" "$(ShortcutText)"
  ; Send To hands every selected file to one Zorvanel.exe.
  CreateShortcut "$SENDTO\Zorvanel.lnk" "$INSTDIR\Zorvanel.exe" "" "" "" SW_SHOWNORMAL "" "$(VerbText)"

  WriteRegStr HKCU "${VERB_KEY}" "" "$(VerbText)"
  WriteRegStr HKCU "${VERB_KEY}" "Icon" "$INSTDIR\Zorvanel.exe,0"
  WriteRegStr HKCU "${VERB_KEY}\command" "" '"$INSTDIR\Zorvanel.exe" "%1"'

  WriteRegStr HKCU "${ZVN_KEY}" "" "${ZVN_TYPE}"
  WriteRegStr HKCU "${ZVN_TYPE_KEY}" "" "$(StrongFileText)"
  WriteRegStr HKCU "${ZVN_TYPE_KEY}\DefaultIcon" "" "$INSTDIR\Zorvanel.exe,0"
  WriteRegStr HKCU "${ZVN_TYPE_KEY}\shell\open\command" "" '"$INSTDIR\Zorvanel.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zorvanel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Zorvanel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "OutermostCreatedFolder" "$OutermostMade"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Whether the file $R0 can be deleted now; $R1 is 1 or 0. A missing file can.
; It is opened for writing and deleting, sharing what a deletion shares: the file of a running program cannot be opened for writing, on
; Windows as under Wine, and a file someone holds open without sharing its
; deletion cannot be opened for deleting.
Function un.CanDelete
  StrCpy $R1 1
  ${If} ${FileExists} $R0
    Push $0
    ; GENERIC_WRITE | DELETE, FILE_SHARE_READ | WRITE | DELETE, OPEN_EXISTING
    System::Call 'kernel32::CreateFileW(w R0, i 0x40010000, i 7, p 0, i 3, i 0x80, p 0) p .r0'
    ${If} $0 == -1
      StrCpy $R1 0
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    Pop $0
  ${EndIf}
FunctionEnd

Var Blocked
!macro CheckCanDelete NAME
  ${If} $Blocked == ""
    StrCpy $R0 "$INSTDIR\${NAME}"
    Call un.CanDelete
    ${IfThen} $R1 == 0 ${|} StrCpy $Blocked $R0 ${|}
  ${EndIf}
!macroend

; The installation folder the Apps entry names, and the folder this
; uninstaller runs from, both in the one form.
Var Registered
Var ThisFolder

Function un.onInit
  StrCpy $R0 $INSTDIR
  Call un.CanonicalFolder
  StrCpy $INSTDIR $R0
  StrCpy $R0 $EXEDIR
  Call un.CanonicalFolder
  StrCpy $ThisFolder $R0
FunctionEnd

; A copy of the uninstaller in %TEMP% (the one NSIS makes in a folder
; ~nsu*.tmp for an uninstall.exe started without "_?=", or the one made below)
; cannot delete its own file while it runs, and NSIS leaves it for the next
; restart. A hidden command removes the copy, and NSIS's folder with it, as
; soon as this program has ended. Any other uninstaller is left alone.
Function un.RemoveThisCopy
  StrCpy $R0 $TEMP
  Call un.CanonicalFolder
  ${GetParent} $ThisFolder $0
  ${GetFileName} $ThisFolder $1
  StrCpy $2 $1 4
  StrCpy $3 $1 "" -4
  ${If} $ThisFolder == $R0
    StrCpy $4 ""
  ${ElseIf} $0 == $R0
  ${AndIf} $2 == "~nsu"
  ${AndIf} $3 == ".tmp"
    StrCpy $4 $ThisFolder
  ${Else}
    Return
  ${EndIf}
  ; Three tries, after one, three and seven seconds: the program is gone
  ; within moments (a plain sequence: Wine's cmd keeps no loop or block).
  StrCpy $5 'del /f /q "$EXEPATH" >nul 2>&1'
  ${If} $4 != ""
    StrCpy $5 '$5 & rmdir "$4" >nul 2>&1'
  ${EndIf}
  StrCpy $6 'ping -n 2 127.0.0.1 >nul & $5 & ping -n 3 127.0.0.1 >nul & $5 & ping -n 5 127.0.0.1 >nul & $5'
  ; The command starts in the working folder, which must not be the one it removes.
  SetOutPath $TEMP
  ExecShell "" '"$SYSDIR\cmd.exe"' '/d /c "$6"' SW_HIDE
FunctionEnd

Function un.onUninstSuccess
  Call un.RemoveThisCopy
FunctionEnd

Function un.onUninstFailed
  Call un.RemoveThisCopy
FunctionEnd

Section "Uninstall"
  ; Only a folder with the uninstaller in it is an installation: "_?=" could
  ; name any folder, and its files are not ours to delete.
  ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    MessageBox MB_ICONSTOP|MB_OK "$(NotInstalledHere)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}

  ; Nothing is deleted until everything can be: a half-removed installation
  ; without its Apps entry could never be removed by the user again.
  check:
  StrCpy $Blocked ""
  !insertmacro CheckCanDelete "Zorvanel.exe"
  !insertmacro CheckCanDelete "zorvanel-cli.exe"
  !insertmacro CheckCanDelete "LICENSE.txt"
  ; Started with "_?=" from the installation folder, this uninstaller runs
  ; from uninstall.exe, which no running program can delete. Otherwise this
  ; is a copy in %TEMP%, started by uninstall.exe, which ends right after:
  ; it gets a few seconds for that.
  ${If} $Blocked == ""
  ${AndIf} $ThisFolder != $INSTDIR
    StrCpy $R0 "$INSTDIR\uninstall.exe"
    StrCpy $R2 0
    ${Do}
      Call un.CanDelete
      ${IfThen} $R1 == 1 ${|} ${ExitDo} ${|}
      IntOp $R2 $R2 + 1
      ${IfThen} $R2 >= 50 ${|} ${ExitDo} ${|}
      Sleep 100
    ${Loop}
    ${IfThen} $R1 == 0 ${|} StrCpy $Blocked $R0 ${|}
  ${EndIf}
  ${If} $Blocked != ""
    MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$(FileInUse)" /SD IDCANCEL IDRETRY check
    SetErrorLevel 2
    Abort "$(NothingDeleted)"
  ${EndIf}

  ClearErrors
  Delete "$INSTDIR\Zorvanel.exe"
  Delete "$INSTDIR\zorvanel-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  ; The uninstaller goes last: while it stays, so does the Apps entry, and the
  ; user can try again.
  ${IfNot} ${Errors}
  ${AndIf} $ThisFolder != $INSTDIR
    Delete "$INSTDIR\uninstall.exe"
  ${EndIf}
  ${If} ${Errors}
    ; Taken into use between the check and here.
    MessageBox MB_ICONSTOP|MB_OK "$(FilesInUse)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}

  DetailPrint "$(DataKept)"

  ${If} $ThisFolder == $INSTDIR
    ; Running from uninstall.exe: a copy in %TEMP% removes it and the rest as
    ; soon as this one has ended, as the uninstaller started without "_?="
    ; always does. Nothing is left that a running Zorvanel could hold.
    GetTempFileName $0
    ClearErrors
    CopyFiles /SILENT "$EXEPATH" $0
    ${IfNot} ${Errors}
      Exec '"$0" /S _?=$INSTDIR'
    ${EndIf}
    ${If} ${Errors}
      MessageBox MB_ICONSTOP|MB_OK "$(CannotFinish)" /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    Return
  ${EndIf}

  ; The folders the installer made, from the installation folder outwards, as
  ; long as they are empty: whatever the user put into one stays, and the
  ; folder with it. Not /r. A record that is not a folder around this
  ; installation (the Apps entry names another one) removes nothing.
  ReadRegStr $Registered HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $Registered != ""
    StrCpy $R0 $Registered
    Call un.CanonicalFolder
    StrCpy $Registered $R0
  ${EndIf}
  StrCpy $OutermostMade ""
  ${If} $Registered == $INSTDIR
    ReadRegStr $OutermostMade HKCU "${UNINSTALL_KEY}" "OutermostCreatedFolder"
  ${EndIf}
  ${If} $OutermostMade != ""
    StrCpy $R0 $OutermostMade
    Call un.CanonicalFolder
    StrCpy $OutermostMade $R0
  ${EndIf}
  ${If} $OutermostMade != ""
    StrLen $0 $OutermostMade
    StrCpy $1 $INSTDIR $0
    StrCpy $2 $INSTDIR 1 $0
    ; LogicLib joins conditions left to right, without precedence.
    ${If} $2 == ""
    ${OrIf} $2 == "\"
      ${IfThen} $1 != $OutermostMade ${|} StrCpy $OutermostMade "" ${|}
    ${Else}
      StrCpy $OutermostMade ""
    ${EndIf}
    ${If} $OutermostMade != ""
      StrCpy $0 $INSTDIR
      ${Do}
        RMDir $0
        ${IfThen} ${FileExists} "$0\*.*" ${|} ${ExitDo} ${|}
        ${IfThen} $0 == $OutermostMade ${|} ${ExitDo} ${|}
        ${GetParent} $0 $0
      ${LoopUntil} $0 == ""
    ${EndIf}
  ${EndIf}

  ; The shortcuts and the Explorer verb lead to the installation the Apps
  ; entry names; when that is another folder, they are that one's.
  ${If} $Registered == $INSTDIR
  ${OrIf} $Registered == ""
    Delete "$SMPROGRAMS\Zorvanel.lnk"
    Delete "$SENDTO\Zorvanel.lnk"

    DeleteRegKey HKCU "${VERB_KEY}"
    ; The keys above the verb, if the installer made them and nothing else uses them.
    DeleteRegKey /ifempty HKCU "Software\Classes\*\shell"
    DeleteRegKey /ifempty HKCU "Software\Classes\*"
    DeleteRegKey HKCU "${ZVN_TYPE_KEY}"
    ; The extension only while it still names our type: another program may
    ; have taken it over since.
    ReadRegStr $0 HKCU "${ZVN_KEY}" ""
    ${If} $0 == "${ZVN_TYPE}"
      DeleteRegKey HKCU "${ZVN_KEY}"
    ${EndIf}
    ; The Apps entry last: until everything else is gone, it is how the user
    ; finishes the removal.
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
