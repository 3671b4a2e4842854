#!/usr/bin/env bash
# Whole-process comparison of PGP sign+encrypt and decrypt+verify with gnupg 1
# in PGP 2 mode (--rfc1991, RSA, IDEA, zip and MD5, the same keys and text)
# at 1 and 10 MB. The runs alternate A B A B; the figures are /usr/bin/time's
# (seconds and peak memory).
#   bench/peers/run_pgp.sh BUILD_DIR [RUNS]
# BUILD_DIR is a release build with benchmarks (bench/qv_pgp_cli).
set -euo pipefail
build=${1:?usage: run_pgp.sh BUILD_DIR [RUNS]}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/bench/qv_pgp_cli"
gpg() { gpg1 --batch --no-tty --yes --homedir "$work/home" --allow-weak-digest-algos --always-trust \
  --passphrase a "$@"; }
for size in 1048576 10485760; do
  rm -rf "$work/home" "$work/set"
  mkdir -m 700 "$work/home"
  "$cli" setup "$work/set" "$size"
  # gnupg 1 exits non-zero over the old keys' warnings; the runs below show a failed import.
  gpg --import "$work/set/rings/pubring.pgp" 2>/dev/null || true
  gpg --import "$work/set/rings/secring.pgp" 2>/dev/null || true
  "$cli" encrypt "$work/set/rings" "$work/set/in.txt" "$work/ours.asc"
  echo "$size bytes of OBX segments"
  : >"$work/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -a -o "$work/times" -f "ours encrypt  %e s %M KB" \
      "$cli" encrypt "$work/set/rings" "$work/set/in.txt" "$work/out.asc"
    /usr/bin/time -a -o "$work/times" -f "gpg1 encrypt  %e s %M KB" \
      gpg1 --batch --no-tty --yes --homedir "$work/home" --allow-weak-digest-algos --always-trust --passphrase a \
      --rfc1991 --cipher-algo IDEA --compress-algo 1 --digest-algo MD5 -u Alice -r Bob --armor \
      --output "$work/gpg.asc" --sign --encrypt "$work/set/in.txt" 2>/dev/null
    /usr/bin/time -a -o "$work/times" -f "ours decrypt  %e s %M KB" \
      "$cli" decrypt "$work/set/rings" "$work/ours.asc" "$work/out.txt"
    /usr/bin/time -a -o "$work/times" -f "gpg1 decrypt  %e s %M KB" \
      gpg1 --batch --no-tty --yes --homedir "$work/home" --allow-weak-digest-algos --always-trust --passphrase a \
      --output "$work/gpg.txt" --decrypt "$work/ours.asc" 2>/dev/null
  done
  sort "$work/times"
done
