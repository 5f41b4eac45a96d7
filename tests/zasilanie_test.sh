#!/usr/bin/env bash
# A power cut just after a run that exited 0 must leave the new result. On an
# XFS file system in a loop image: an earlier result on disk, a run, another
# program's fsync (which commits the log, rename included), then a shutdown
# that drops all that is not yet in the log, as a power cut does; after a
# remount the result is read back. Needs root, a loop device, mkfs.xfs and
# xfs_io; anywhere else it skips (status 77), saying why.
#   zasilanie_test.sh BINPAL GENERUJ [EMULATOR...]
# (a cross build's emulator, put in front of both programs)
set -euo pipefail
binpal=$1
generuj=$2
shift 2

skip() {
    echo "skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "only root may mount a loop image"
for tool in losetup mkfs.xfs xfs_io mount umount mountpoint; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
mnt=$work/mnt
dev=
cleanup() {
    if mountpoint -q "$mnt"; then
        umount "$mnt" || umount -l "$mnt" || true
    fi
    [ -z "$dev" ] || losetup -d "$dev" || true
    rm -rf "$work"
}
trap cleanup EXIT

# XFS wants at least 300 MB; the image is sparse.
truncate -s 512M "$work/image"
mkfs.xfs -q "$work/image"
dev=$(losetup -f --show "$work/image" 2>/dev/null) || skip "no loop device can be had here"
mkdir "$mnt"
mount -t xfs "$dev" "$mnt" 2>/dev/null || skip "a loop device cannot be mounted here"

mkdir -p "$mnt/rqo2021/Dane_PR2s/PR2s" "$mnt/a/b"
"$@" "$generuj" 2021 5000 >"$mnt/rqo2021/Dane_PR2s/PR2s/dane.txt"
# The count, from a run on this machine's own disk.
mkdir -p "$work/ref/rqo2021/Dane_PR2s/PR2s" "$work/ref/a/b"
cp "$mnt/rqo2021/Dane_PR2s/PR2s/dane.txt" "$work/ref/rqo2021/Dane_PR2s/PR2s/"
(cd "$work/ref/a/b" && "$@" "$binpal")
want=$(cat "$work/ref/a/b/wyniki4_2.txt")

status=0
for round in 1 2 3; do
    printf 'earlier' >"$mnt/a/b/wyniki4_2.txt"
    sync -f "$mnt/a/b/wyniki4_2.txt"
    (cd "$mnt/a/b" && "$@" "$binpal") || {
        echo "round $round: binpal failed"
        exit 1
    }
    : >"$mnt/other"
    xfs_io -c fsync "$mnt/other"
    xfs_io -x -c shutdown "$mnt"
    umount "$mnt"
    mount -t xfs "$dev" "$mnt"
    got=$(cat "$mnt/a/b/wyniki4_2.txt")
    leftover=$(cd "$mnt/a/b" && find . -name '.wyniki4_2.txt.*')
    if [ "$got" = "$want" ] && [ -z "$leftover" ]; then
        echo "round $round: after the cut the result reads $got"
    else
        echo "round $round: after the cut the result reads '$got', not $want${leftover:+; left: $leftover}"
        status=1
    fi
    rm -f "$mnt/other"
done
exit $status
