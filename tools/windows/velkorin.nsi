; The Velkorin installer (NSIS 3, 64-bit). tools/windows/build.sh makes it:
;   makensis -DVERSION=... -DSTAGE=<folder of the files> -DFILES=<install.nsh>
;            -DUNFILES=<uninstall.nsh> -DICON=<velkorin.ico> -DOUTFILE=... velkorin.nsi
; install.nsh and uninstall.nsh list the staged files one by one, so that the
; uninstaller removes exactly what was installed and nothing else.
;
; Per user, without administrator rights, by default:
;   %LOCALAPPDATA%\Programs\Velkorin, the user's Start menu, HKCU.
; For every user of the machine with /AllUsers (run as administrator):
;   %ProgramFiles%\Velkorin, the common Start menu, HKLM.
; /S installs silently; /D=FOLDER (last on the command line) picks the folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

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

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${MENU_NAME} installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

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

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Velkorin 需要 64 位 Windows。$\r$\nVelkorin needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  Call ChooseContext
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
FunctionEnd

Section "Velkorin"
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

; Removes the installed files one by one, then each folder if it is empty:
; whatever the user put into the folder stays.
Section "Uninstall"
  Delete "$SMPROGRAMS\${MENU_NAME}.lnk"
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
SectionEnd
