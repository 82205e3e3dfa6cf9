; The setup program of the screen saver, built on Linux by makensis. CMake
; passes the version and the paths of the files it packs:
;   makensis -DVERSION=2.2.0.2 -DSCR=... -DHELP=... -DOUTFILE=... mirrowen2.nsi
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
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "The screen saver goes into the Windows system folder. Setup puts its help document into the following folder."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ScrPath

; Where the saver lives: a 32-bit program on 64-bit Windows sees SysWOW64 as
; its system folder, but the screen-saver host of the desktop reads the real path.
!macro SCR_PATH OUT
  ${If} ${RunningX64}
    StrCpy ${OUT} "$WINDIR\SysWOW64\${PRODUCT}.scr"
  ${Else}
    StrCpy ${OUT} "$SYSDIR\${PRODUCT}.scr"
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
  ; together, so the folder ends in a backslash.
  WriteRegStr HKCU "${SETTINGS_KEY}\Config" "InstallFolder" "$INSTDIR\"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  !insertmacro SCR_PATH $ScrPath
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$ScrPath"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Make ${PRODUCT} the current screen saver" SecCurrent
  !insertmacro SCR_PATH $ScrPath
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$ScrPath"
SectionEnd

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
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
