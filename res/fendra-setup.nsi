; Fendra's installer. Built by the build's "installer" target, which passes
; VERSION (2.60.0.b), VERSION_DOTTED (2.60.0.2), BUILD_DIR, SOURCE_DIR,
; OUT_FILE and EXAMPLES_NSH (the shipped example batch files).
;
; It installs the programs, the guide, the examples and install.ini into
; Program Files\Fendra; install.ini makes the program keep its settings and
; batch files in Documents\Fendra, which the uninstaller never touches.
; Silent with /S (the desktop shortcut is then made too; /NODESKTOP leaves it out).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${EXAMPLES_NSH}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fendra"

Name "Fendra ${VERSION}"
Caption "Fendra ${VERSION} Setup"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\Fendra"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Fendra ${VERSION}"

VIProductVersion "${VERSION_DOTTED}"
VIFileVersion "${VERSION_DOTTED}"
VIAddVersionKey "ProductName" "Fendra"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Fendra ${VERSION} Setup"
VIAddVersionKey "CompanyName" "Fendra developers"
VIAddVersionKey "LegalCopyright" "Fendra developers"

!define MUI_ICON "${SOURCE_DIR}/res/fendra.ico"
!define MUI_UNICON "${SOURCE_DIR}/res/fendra.ico"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\fendra.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\fguide.chm"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the user's guide"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"


Section "Fendra (program, guide and examples)" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}/fendra.exe"
  File "${BUILD_DIR}/tidings.exe"
  File "${BUILD_DIR}/tidings.ini"
  File "${BUILD_DIR}/fguide.chm"
  File "${SOURCE_DIR}/res/install.ini"
  SetOutPath "$INSTDIR\examples"
  !insertmacro InstallExamples
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcuts start in the program's folder.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Fendra"
  CreateShortcut "$SMPROGRAMS\Fendra\Fendra.lnk" "$INSTDIR\fendra.exe"
  CreateShortcut "$SMPROGRAMS\Fendra\Fendra User's Guide.lnk" "$INSTDIR\fguide.chm"
  CreateShortcut "$SMPROGRAMS\Fendra\Uninstall Fendra.lnk" "$INSTDIR\uninstall.exe"

  ; The entry in the system's list of installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Fendra ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Fendra developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fendra.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Desktop shortcut" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Fendra.lnk" "$INSTDIR\fendra.exe"
SectionEnd

Function .onInit
  ; Shortcuts for every user of the computer, the program for all of them.
  SetShellVarContext all
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NODESKTOP" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} 0
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

; Removes what the installer put there and nothing else: settings, batch
; files, reports and backups in Documents\Fendra stay, and so does anything
; the user put into the program's folder (the folder then stays as well).
Section "Uninstall"
  Delete "$INSTDIR\fendra.exe"
  Delete "$INSTDIR\tidings.exe"
  Delete "$INSTDIR\tidings.ini"
  Delete "$INSTDIR\fguide.chm"
  Delete "$INSTDIR\install.ini"
  !insertmacro RemoveExamples
  RMDir "$INSTDIR\examples"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The shortcuts go last.
  Delete "$SMPROGRAMS\Fendra\Fendra.lnk"
  Delete "$SMPROGRAMS\Fendra\Fendra User's Guide.lnk"
  Delete "$SMPROGRAMS\Fendra\Uninstall Fendra.lnk"
  RMDir "$SMPROGRAMS\Fendra"
  Delete "$DESKTOP\Fendra.lnk"
SectionEnd
