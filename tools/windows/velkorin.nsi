; The Velkorin installer (NSIS 3, 64-bit). tools/windows/build.sh makes it:
;   makensis -DVERSION=... -DSTAGE=<folder of the files> -DFILES=<install.nsh>
;            -DUNFILES=<uninstall.nsh> -DICON=<velkorin.ico> -DOUTFILE=...
;            -DQT_VERSION=<the shipped Qt's, 6.4.2> velkorin.nsi
; install.nsh and uninstall.nsh list the staged files one by one, so that the
; uninstaller removes exactly what was installed and nothing else.
;
; Per user, without administrator rights, by default:
;   %LOCALAPPDATA%\Programs\Velkorin, the user's Start menu, HKCU.
; For every user of the machine with /AllUsers (run as administrator):
;   %ProgramFiles%\Velkorin, the common Start menu, HKLM.
; /S installs silently; /D=FOLDER (last on the command line) picks the folder;
; /NoDesktopShortcut leaves out the desktop shortcut (on by default).
; Windows 10 or later (Qt 6's least), 64-bit.
;
; The uninstaller removes the program's settings and what Qt's file dialog
; kept; the learners' history (in %APPDATA%\Velkorin) only when asked, on its
; components page or with /RemoveHistory.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include WinVer.nsh
!include Sections.nsh

!define NAME "Velkorin"
!define MENU_NAME "Velkorin 汉字笔顺"
!define PUBLISHER "The Velkorin developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkorin"

Name "${MENU_NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\velkorin.exe"

; The binary version (four 16-bit numbers) is the program's own.
!getdllversion "${STAGE}/velkorin.exe" EXE_VERSION_
VIProductVersion "${EXE_VERSION_1}.${EXE_VERSION_2}.${EXE_VERSION_3}.${EXE_VERSION_4}"
VIFileVersion "${EXE_VERSION_1}.${EXE_VERSION_2}.${EXE_VERSION_3}.${EXE_VERSION_4}"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${MENU_NAME} installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString PROGRAM_SECTION ${LANG_SIMPCHINESE} "程序和数据"
LangString PROGRAM_SECTION ${LANG_ENGLISH} "Program and data"
LangString PROGRAM_TEXT ${LANG_SIMPCHINESE} "Velkorin、笔顺数据、楷体字体和开始菜单项。"
LangString PROGRAM_TEXT ${LANG_ENGLISH} "Velkorin, its stroke data, the 楷体 font and the Start menu entry."
LangString DESKTOP_SECTION ${LANG_SIMPCHINESE} "桌面快捷方式"
LangString DESKTOP_SECTION ${LANG_ENGLISH} "Desktop shortcut"
LangString DESKTOP_TEXT ${LANG_SIMPCHINESE} "在桌面上放一个 Velkorin 快捷方式。"
LangString DESKTOP_TEXT ${LANG_ENGLISH} "A shortcut to Velkorin on the desktop."
LangString HISTORY_SECTION ${LANG_SIMPCHINESE} "同时删除学习记录"
LangString HISTORY_SECTION ${LANG_ENGLISH} "Also remove the learners' history"
LangString HISTORY_TEXT ${LANG_SIMPCHINESE} "删除本用户在 %APPDATA%\Velkorin 中的学习记录。不勾选时保留，以后重新安装可以继续使用。"
LangString HISTORY_TEXT ${LANG_ENGLISH} "Removes this user's learning history in %APPDATA%\Velkorin. Left unticked, it stays for a later installation."

Var AllUsers

; /AllUsers on the command line: install for every user (needs administrator rights).
!macro ChooseContext UN
Function ${UN}ChooseContext
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ${If} $AllUsers = 1
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_ICONSTOP "安装给所有用户需要管理员权限。$\r$\nInstalling for all users needs administrator rights." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd
!macroend
!insertmacro ChooseContext ""
!insertmacro ChooseContext "un."

Section "!$(PROGRAM_SECTION)" ProgramSection
  SectionIn RO
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts in the program's folder, where BH.dat lies.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${MENU_NAME}.lnk" "$INSTDIR\velkorin.exe" "" "$INSTDIR\velkorin.exe" 0

  ${If} $AllUsers = 1
    StrCpy $R0 "/AllUsers"
  ${Else}
    StrCpy $R0 ""
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${MENU_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velkorin.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $R0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S $R0'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R1 $R2 $R3
  IntFmt $R1 "0x%08X" $R1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$R1"
SectionEnd

Section "$(DESKTOP_SECTION)" DesktopSection
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${MENU_NAME}.lnk" "$INSTDIR\velkorin.exe" "" "$INSTDIR\velkorin.exe" 0
SectionEnd

; Removes the installed files one by one, then each folder if it is empty:
; whatever the user put into the folder stays.
Section "-un.Velkorin"
  Delete "$SMPROGRAMS\${MENU_NAME}.lnk"
  Delete "$DESKTOP\${MENU_NAME}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ; The program's settings, of the user who uninstalls, wherever they are
  ; kept: the registry key, or the settings file under the roaming
  ; application data (whose folder goes when nothing else is left in it).
  DeleteRegKey HKCU "Software\${NAME}"
  SetShellVarContext current
  Delete "$APPDATA\${NAME}\${NAME}.ini"
  RMDir "$APPDATA\${NAME}"

  ; Qt's file dialog keeps its state (last folder, view) under
  ; Software\QtProject, which every Qt program of the user shares. The
  ; program puts it back as it was after each dialog; what an earlier version
  ; left there (the dialog's group, written by this Qt) goes, and its parents
  ; when nothing else is left in them.
  ReadRegStr $R0 HKCU "Software\QtProject\OrganizationDefaults\FileDialog" "qtVersion"
  ${If} $R0 == "${QT_VERSION}"
    DeleteRegKey HKCU "Software\QtProject\OrganizationDefaults\FileDialog"
  ${EndIf}
  DeleteRegKey /ifempty HKCU "Software\QtProject\OrganizationDefaults"
  DeleteRegKey /ifempty HKCU "Software\QtProject"
SectionEnd

; The learners' history stays unless asked for: it is the children's work,
; and a new version installed later takes it up again.
Section /o "un.$(HISTORY_SECTION)" un.HistorySection
  SetShellVarContext current
  RMDir /r "$APPDATA\${NAME}"
SectionEnd

; After the sections, whose numbers they use.
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${ProgramSection} $(PROGRAM_TEXT)
  !insertmacro MUI_DESCRIPTION_TEXT ${DesktopSection} $(DESKTOP_TEXT)
!insertmacro MUI_FUNCTION_DESCRIPTION_END
!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${un.HistorySection} $(HISTORY_TEXT)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Velkorin 需要 64 位 Windows。$\r$\nVelkorin needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  ; Qt 6 runs on Windows 10 and later only: on an older one the program
  ; would stop at its first start with a missing-DLL box.
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_ICONSTOP "Velkorin 需要 Windows 10 或更新的版本，这台电脑的 Windows 太旧，无法安装。$\r$\nVelkorin needs Windows 10 or later: it cannot be installed on this older Windows." /SD IDOK
    SetErrorLevel 1150  ; ERROR_OLD_WIN_VERSION
    Quit
  ${EndIf}
  SetRegView 64
  Call ChooseContext
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/NoDesktopShortcut" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${DesktopSection}
  ${EndIf}
  ; /D=FOLDER has set $INSTDIR already.
  ${If} $INSTDIR == ""
    ${If} $AllUsers = 1
      StrCpy $INSTDIR "$PROGRAMFILES64\${NAME}"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NAME}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  Call un.ChooseContext
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RemoveHistory" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${un.HistorySection}
  ${EndIf}
FunctionEnd
