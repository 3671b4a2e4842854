#!/usr/bin/env bash
# S/MIME sign+encrypt of N bytes of OBX segments, in process (qv_smime_cli),
# against the openssl program's two processes (cms -sign, then cms -encrypt;
# SHA-256 and AES-256-CBC, as the library does), at 1 and 10 MB; then the
# message read back (decrypted and its signature checked) by each, against
# cms -decrypt, then cms -verify. The runs alternate A B A B; the figures are
# /usr/bin/time's (seconds and peak memory) and the library's in-process
# time and heap peak.
#   bench/peers/run_smime.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: run_smime.sh BUILD_DIR [RUNS]}
runs=${2:-5}
w=$(mktemp -d)
trap 'rm -rf "$w"' EXIT
cli="$build/bench/qv_smime_cli"
ssl() { openssl "$@" >/dev/null 2>&1; }
ssl req -x509 -newkey rsa:2048 -nodes -keyout "$w/ca.key" -out "$w/ca.pem" -days 30 -subj "/CN=Bench CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
printf 'keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=emailProtection\n' >"$w/user.ext"
for u in alice:"Alice Bench" bob:"Bob Bench"; do
  ssl req -newkey rsa:2048 -nodes -keyout "$w/${u%%:*}.key" -out "$w/${u%%:*}.csr" -subj "/CN=${u#*:}"
  ssl x509 -req -in "$w/${u%%:*}.csr" -CA "$w/ca.pem" -CAkey "$w/ca.key" -CAcreateserial -days 30 \
    -extfile "$w/user.ext" -out "$w/${u%%:*}.crt"
done
mkdir "$w/store"
cat "$w/alice.crt" "$w/alice.key" >"$w/store/alice.pem"
cp "$w/bob.crt" "$w/store/bob.pem"
cp "$w/ca.pem" "$w/store/trust.pem"
mkdir "$w/bobstore"
cat "$w/bob.crt" "$w/bob.key" >"$w/bobstore/bob.pem"
cp "$w/alice.crt" "$w/bobstore/alice.pem"
cp "$w/ca.pem" "$w/bobstore/trust.pem"
for size in 1048576 10485760; do
  python3 -c "import sys
n=int(sys.argv[1]); out=[]; i=0; t=0
while t < n:
    s='OBX|%d|NM|2345-7^GLUCOSE^LN||%d|mmol/L|||N\r' % (i, i % 97); out.append(s); t += len(s); i += 1
sys.stdout.write(''.join(out)[:n])" "$size" >"$w/in.txt"
  echo "$size bytes of OBX segments"
  : >"$w/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -a -o "$w/times" -f "ours     %e s %M KB" "$cli" seal "$w/store" "$w/in.txt" "$w/ours.txt" \
      "Bob Bench" 2>>"$w/inproc"
    /usr/bin/time -a -o "$w/times" -f "openssl  %e s %M KB" sh -c "openssl cms -sign -binary -nodetach -md sha256 \
      -in '$w/in.txt' -signer '$w/alice.crt' -inkey '$w/alice.key' -out '$w/s.txt' && openssl cms -encrypt -binary \
      -aes256 -in '$w/s.txt' -out '$w/e.txt' '$w/bob.crt'"
  done
  sort "$w/times"
  sed 's/^/ours     /' "$w/inproc"
  : >"$w/inproc"
  echo "read back"
  : >"$w/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -a -o "$w/times" -f "ours     %e s %M KB" "$cli" open "$w/bobstore" "$w/ours.txt" "$w/back.txt" \
      2>>"$w/inproc"
    /usr/bin/time -a -o "$w/times" -f "openssl  %e s %M KB" sh -c "openssl cms -decrypt -binary -in '$w/ours.txt' \
      -recip '$w/bob.crt' -inkey '$w/bob.key' -out '$w/d.txt' && openssl cms -verify -binary -in '$w/d.txt' \
      -CAfile '$w/ca.pem' -out '$w/p.txt' 2>/dev/null"
  done
  cmp -s "$w/back.txt" "$w/in.txt" || echo "ours: the text read back differs"
  cmp -s <(tail -c "$size" "$w/p.txt") "$w/in.txt" || echo "openssl: the text read back differs"
  sort "$w/times"
  sed 's/^/ours     /' "$w/inproc"
  : >"$w/inproc"
done
