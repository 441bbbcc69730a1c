; Kivelle's setup program: a per-user installation into
; %LOCALAPPDATA%\Programs\Kivelle, no administrator rights.
;
; Built by scripts/package-windows.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.1.8+1 -DVERSION4=0.1.8.1 -DSTAGE=<deployed folder>
;            -DUNINSTALL_LIST=<generated .nsh> -DOUTFILE=<setup .exe> kivelle-setup.nsi
;
; Command line: /VERYSILENT or /S installs without a window; /SUPPRESSMSGBOXES
; answers every question with its default; /NORESTART and /SP- are accepted
; (nothing here ever restarts Windows or asks before starting). After a silent
; update the new version is started. The user's data (%APPDATA%\Kivelle) is
; never touched, neither here nor by the uninstaller.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define APP "Kivelle"
!define EXE "kivelle.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kivelle"
!define SETTINGS_KEY "Software\Kivelle"
; How long a silent run waits for a running Kivelle to end before giving up.
!define WAIT_SECONDS 120

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kivelle"
InstallDirRegKey HKCU "${SETTINGS_KEY}" "InstallDir"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1049 "ProductName" "${APP}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${APP}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "${APP}"

Var NoMessageBoxes   ; 1 with /SUPPRESSMSGBOXES or when silent
Var Updating         ; 1 when a Kivelle is already installed in $INSTDIR

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

LangString StillRunning 1049 "Kivelle ещё открыт. Закройте программу и нажмите «Повтор»."
LangString StillRunningSilent 1049 "Kivelle не закрылся: установка прервана."

; Waits until no process named kivelle.exe is left, asking the user (or, when
; no message boxes may be shown, waiting up to WAIT_SECONDS). Aborts when the
; program stays open.
!macro WAIT_FOR_KIVELLE un
Function ${un}KivelleRunning
    ; Leaves 1 in $R9 when a kivelle.exe runs, else 0.
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    StrCpy $R9 0
    System::Call 'kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r0'
    ${If} $0 P<> -1
        ; PROCESSENTRY32W: dwSize first, szExeFile at byte 44 on x64 (568 bytes in all).
        System::Alloc 568
        Pop $1
        System::Call '*$1(i 568)'
        System::Call 'kernel32::Process32FirstW(p r0, p r1) i .r2'
        ${DoWhile} $2 <> 0
            IntPtrOp $3 $1 + 44
            System::Call '*$3(&w260 .r4)'
            ${If} $4 == "${EXE}"
                StrCpy $R9 1
                ${Break}
            ${EndIf}
            System::Call 'kernel32::Process32NextW(p r0, p r1) i .r2'
        ${Loop}
        System::Free $1
        System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

Function ${un}WaitForKivelle
    Push $0
    StrCpy $0 0
    ${Do}
        Call ${un}KivelleRunning
        ${If} $R9 == 0
            ${Break}
        ${EndIf}
        ${If} $NoMessageBoxes == 1
            ${If} $0 >= ${WAIT_SECONDS}
                DetailPrint "$(StillRunningSilent)"
                SetErrorLevel 3
                Quit
            ${EndIf}
            Sleep 1000
            IntOp $0 $0 + 1
        ${Else}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY +2
            Quit
        ${EndIf}
    ${Loop}
    Pop $0
FunctionEnd
!macroend
!insertmacro WAIT_FOR_KIVELLE ""
!insertmacro WAIT_FOR_KIVELLE "un."

!macro READ_FLAGS
    StrCpy $NoMessageBoxes 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/VERYSILENT" $R1
    ${IfNot} ${Errors}
        SetSilent silent
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/SUPPRESSMSGBOXES" $R1
    ${IfNot} ${Errors}
        StrCpy $NoMessageBoxes 1
    ${EndIf}
    ${If} ${Silent}
        StrCpy $NoMessageBoxes 1
    ${EndIf}
!macroend

Function .onInit
    SetShellVarContext current
    !insertmacro READ_FLAGS
FunctionEnd

Function un.onInit
    SetShellVarContext current
    !insertmacro READ_FLAGS
FunctionEnd

Section "Kivelle"
    SetShellVarContext current
    StrCpy $Updating 0
    ${If} ${FileExists} "$INSTDIR\${EXE}"
        StrCpy $Updating 1
    ${EndIf}
    Call WaitForKivelle

    SetOutPath "$INSTDIR"
    ${If} $Updating == 1
        ; The folders of the previous version go as a whole: a plugin or QML
        ; file it had and this one has not must not be loaded by this one.
        RMDir /r "$INSTDIR\plugins"
        RMDir /r "$INSTDIR\qml"
        RMDir /r "$INSTDIR\translations"
    ${EndIf}
    File /r "${STAGE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Kivelle.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

    WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ${If} ${Silent}
    ${AndIf} $Updating == 1
        ; The program closed itself to be updated: bring the new version back.
        Exec '"$INSTDIR\${EXE}"'
    ${EndIf}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Call un.WaitForKivelle
    Delete "$SMPROGRAMS\Kivelle.lnk"
    ; Exactly the files the setup program installed, then their folders when
    ; they are left empty.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd
