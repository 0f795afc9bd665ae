#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators.
#   desktop_files_test.sh FOLDER
set -uo pipefail
folder=$1
for tool in desktop-file-validate appstreamcli; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done
failed=0
desktop-file-validate "$folder/ravik.desktop" || { echo "FAIL: desktop-file-validate"; failed=1; }
grep -q '^Categories=.*Accessibility;' "$folder/ravik.desktop" || { echo "FAIL: not in Accessibility"; failed=1; }
grep -q '^Icon=ravik$' "$folder/ravik.desktop" || { echo "FAIL: no icon"; failed=1; }
appstreamcli validate --no-net "$folder"/*.metainfo.xml || { echo "FAIL: appstreamcli validate"; failed=1; }
exit $failed
