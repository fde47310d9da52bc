; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of Облинор for 64-bit Windows. package.sh defines VERSION,
; FILES and REMOVALS (the staged files, to install and to remove), SIZE_KB,
; OUTFILE, ICON (the program's), WELCOME (the welcome page's picture) and
; LICENSE (the GPL's text), and runs makensis with -INPUTCHARSET UTF8.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"

!define PRODUCT "Облинор"
; The key in the list of installed programs; Latin, as registry tools expect.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Oblinor"
; The project files open with the program from Explorer.
!define PROJECT_EXT ".oblinor"
!define PROJECT_TYPE "Oblinor.Project"
!define PROGRAM "oblinor.exe"
!define CLI "oblinor-cli.exe"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© Разработчики Облинора, GNU GPL 3 или более поздняя"

!define MUI_ABORTWARNING
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_WELCOMEPAGE_TEXT "Программа установит ${PRODUCT} ${VERSION} — калькулятор материалов для облицовки фасада металлическим сайдингом — и консольную программу oblinor-cli.$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "Облинор — свободная программа: её можно распространять и изменять на условиях GNU GPL версии 3 или более поздней."
!define MUI_LICENSEPAGE_BUTTON "Далее >"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Лицензия не требует согласия для установки и работы программы; она описывает права при её распространении."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; The shortcuts are for every user of the computer, as the program folder is.
Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

; A running Облинор or oblinor-cli, of any user, holds its program file: the
; system lets no one write to it then (the file of a program that has ended
; opens at once). The user is asked to close it and try again; a silent run
; (/S) gives up at once, changing nothing, with the status 2 of an installer
; stopped by its script.
!macro RUNNING_CHECK un
Function ${un}isRunning
    Exch $0
    Push $1
    StrCpy $1 0
    IfFileExists "$0" 0 done
    ClearErrors
    FileOpen $0 "$0" a
    IfErrors 0 opened
    StrCpy $1 1
    Goto done
opened:
    FileClose $0
done:
    StrCpy $0 $1
    Pop $1
    Exch $0
FunctionEnd

Function ${un}closeRunningProgram
again:
    Push "$INSTDIR\${PROGRAM}"
    Call ${un}isRunning
    Pop $0
    StrCmp $0 1 running
    Push "$INSTDIR\${CLI}"
    Call ${un}isRunning
    Pop $0
    StrCmp $0 1 running
    Return
running:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} сейчас запущен. Закройте все его окна (и oblinor-cli), затем нажмите «Повтор»." /SD IDCANCEL IDRETRY again
    Abort "${PRODUCT} запущен: файлы программы не изменены."
FunctionEnd
!macroend
!insertmacro RUNNING_CHECK ""
!insertmacro RUNNING_CHECK "un."

Section "${PRODUCT}"
    SectionIn RO
    Call closeRunningProgram
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The shortcuts start the program in the user's profile, not in the
    ; program folder, which a user may not write to (CreateShortcut takes the
    ; working folder from $OUTDIR; the shell expands the variable).
    StrCpy $OUTDIR "%USERPROFILE%"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0 \
        SW_SHOWNORMAL "" "Расчёт материалов для облицовки фасада"
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0 \
        SW_SHOWNORMAL "" "Расчёт материалов для облицовки фасада"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Разработчики Облинора"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}

    WriteRegStr HKLM "Software\Classes\${PROJECT_EXT}" "" "${PROJECT_TYPE}"
    WriteRegStr HKLM "Software\Classes\${PROJECT_TYPE}" "" "Проект Облинора"
    WriteRegStr HKLM "Software\Classes\${PROJECT_TYPE}\DefaultIcon" "" "$INSTDIR\${PROGRAM},0"
    WriteRegStr HKLM "Software\Classes\${PROJECT_TYPE}\shell\open\command" "" \
        '"$INSTDIR\${PROGRAM}" "%1"'
    ; Explorer shows the new type's icon without a restart.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    Call un.closeRunningProgram
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    !include "${REMOVALS}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only when empty: what the user put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    ; The extension only while it is still ours: another program may have taken it since.
    ReadRegStr $0 HKLM "Software\Classes\${PROJECT_EXT}" ""
    StrCmp $0 "${PROJECT_TYPE}" 0 +2
        DeleteRegKey HKLM "Software\Classes\${PROJECT_EXT}"
    DeleteRegKey HKLM "Software\Classes\${PROJECT_TYPE}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
