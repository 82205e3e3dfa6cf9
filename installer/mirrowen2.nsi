; The setup program of the screen saver, built on Linux by makensis. CMake
; passes the version and the paths of the files it packs:
;   makensis -DVERSION=2.2.0.2 -DVERSION_MAJOR=2 -DVERSION_MINOR=2 -DVERSION_COMMAS=2,2,0,2
;            -DSCR=... -DHELP=... -DICON=... -DMAKER=config/maker.h -DOUTFILE=... mirrowen2.nsi
; Silent installation: /S; add /CURRENT to make it the current screen saver.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "x64.nsh"

!define PRODUCT "Mirrowen2"
!define COMPANY "Tolvane"
!define COPYRIGHT "Copyright (c) Tolvane"
!define SETTINGS_KEY "Software\Tolvane\Mirrowen2"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirrowen2"
!define DESKTOP_KEY "Control Panel\Desktop"
; Active Setup: Windows runs the component's StubPath once for every user who
; logs on (and again when Version grows), so each user gets the per-user values
; of this per-machine installation.
!define ACTIVE_SETUP_GUID "{F5A75D13-9BD1-43BC-A844-693DEB7AAEBE}"
!define ACTIVE_SETUP_KEY "Software\Microsoft\Active Setup\Installed Components\${ACTIVE_SETUP_GUID}"
; The maker's address, as the Information page shows it.
!searchparse /file "${MAKER}" '#define MAKER_WEB_ADDRESS "' MAKER_URL '"'

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_ABORTWARNING
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "The screen saver goes into the Windows system folder. Setup puts its help document into the following folder."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; As Windows' own Install command for a screen saver does: the display
; settings' screen-saver page opens with this saver selected. A silent
; installation shows no page, so it never opens.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the screen-saver settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ScrPath
Var HelpFolder

; Where the saver lives: a 32-bit program on 64-bit Windows sees SysWOW64 as
; its system folder, but the screen-saver host of the desktop reads the real path.
!macro SCR_PATH OUT
  ${If} ${RunningX64}
    StrCpy ${OUT} "$WINDIR\SysWOW64\${PRODUCT}.scr"
  ${Else}
    StrCpy ${OUT} "$SYSDIR\${PRODUCT}.scr"
  ${EndIf}
!macroend

; The size of one file in bytes, added to ${TOTAL}.
!macro ADD_FILE_SIZE TOTAL FILE
  ClearErrors
  FileOpen $R0 "${FILE}" r
  ${IfNot} ${Errors}
    FileSeek $R0 0 END $R1
    FileClose $R0
    IntOp ${TOTAL} ${TOTAL} + $R1
  ${EndIf}
!macroend

Section "${PRODUCT} screen saver and help" SecMain
  SectionIn RO
  ; The 32-bit view: $SYSDIR is redirected to SysWOW64 on 64-bit Windows.
  SetOutPath "$SYSDIR"
  File "/oname=${PRODUCT}.scr" "${SCR}"
  SetOutPath "$INSTDIR"
  File "/oname=mirrowen.htm" "${HELP}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The Help buttons build the document's path as folder and file name run
  ; together, so the folder ends in one backslash (a drive's root has it already).
  StrCpy $HelpFolder "$INSTDIR"
  StrCpy $0 $HelpFolder 1 -1
  ${If} $0 != "\"
    StrCpy $HelpFolder "$HelpFolder\"
  ${EndIf}
  WriteRegStr HKCU "${SETTINGS_KEY}\Config" "InstallFolder" "$HelpFolder"

  ; Every other user gets the folder at the next logon, from the system's own
  ; reg.exe named by its full path. The folder's last backslash is doubled so
  ; that it does not escape the closing quote. The current-saver choice is
  ; not passed on: it stays with the user who made it.
  WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "" "${PRODUCT} screen saver"
  WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "Version" "${VERSION_COMMAS}"
  WriteRegDWORD HKLM "${ACTIVE_SETUP_KEY}" "IsInstalled" 1
  WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "StubPath" \
    '"$SYSDIR\reg.exe" add "HKCU\${SETTINGS_KEY}\Config" /v InstallFolder /t REG_SZ /d "$HelpFolder\" /f'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${MAKER_URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  !insertmacro SCR_PATH $ScrPath
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$ScrPath"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Every installed file, in kilobytes rounded up.
  StrCpy $1 0
  !insertmacro ADD_FILE_SIZE $1 "$SYSDIR\${PRODUCT}.scr"
  !insertmacro ADD_FILE_SIZE $1 "$INSTDIR\mirrowen.htm"
  !insertmacro ADD_FILE_SIZE $1 "$INSTDIR\uninstall.exe"
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section /o "Make ${PRODUCT} the current screen saver" SecCurrent
  !insertmacro SCR_PATH $ScrPath
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$ScrPath"
SectionEnd

Function OpenScreenSaverSettings
  !insertmacro SCR_PATH $ScrPath
  Exec '"$SYSDIR\rundll32.exe" desk.cpl,InstallScreenSaver $ScrPath'
FunctionEnd

Function .onInit
  ; A silent installation has no page to tick: /CURRENT ticks it.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CURRENT" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecCurrent}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro SCR_PATH $ScrPath
  ; The current-saver choice goes only while it still names this saver: by
  ; its full path, its short form, or its file name in another folder.
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${IfNot} ${Errors}
    GetFullPathName /SHORT $1 "$ScrPath"
    ${GetFileName} $0 $2
    ${If} $0 == $ScrPath
    ${OrIf} $0 == $1
    ${OrIf} $2 == "${PRODUCT}.scr"
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}

  Delete "$SYSDIR\${PRODUCT}.scr"
  Delete "$INSTDIR\mirrowen.htm"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Tolvane"
  ; No user who logs on later gets the folder again. Other users' hives are
  ; not loaded: their InstallFolder stays, which only names a folder that is
  ; gone, and their current-saver choice, if it names this saver, makes the
  ; system show no saver, as for any removed one.
  DeleteRegKey HKLM "${ACTIVE_SETUP_KEY}"
  DeleteRegKey HKCU "Software\Microsoft\Active Setup\Installed Components\${ACTIVE_SETUP_GUID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
