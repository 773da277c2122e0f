#!/usr/bin/env bash
# Installs the cross tools of the named builds (default: all) with apt-get, as root. Prints one line
# "SKIPPED: NAME: reason" for each build whose tools cannot be had, and then exits 1.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
status=0
can_install() { [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; }
for name in "${@:-${CROSS_TARGETS[@]}}"; do
    target_info "$name" || exit 2
    # 32-bit Wine comes from the i386 architecture.
    if [[ $packages == *:i386* ]] && ! dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386; then
        if ! can_install || ! dpkg --add-architecture i386; then
            echo "SKIPPED: $name: 32-bit Wine needs the i386 architecture (dpkg --add-architecture i386, as root)"
            status=1
            continue
        fi
    fi
    # shellcheck disable=SC2086
    if ! scripts/install_deps.sh $packages; then
        reason="apt-get failed"
        can_install || reason="not root, or no apt-get"
        echo "SKIPPED: $name: cannot install $packages ($reason)"
        status=1
    fi
done
exit $status
