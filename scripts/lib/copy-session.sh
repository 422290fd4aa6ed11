# Shell helpers for the scripts that run a table copy on the test database
# (scripts/try, bench/program-copy); source it after `eval "$(scripts/testdb env)"`.

# psql on a test database as the test user: copy_sql DATABASE [psql arguments]
copy_sql() {
  PGOPTIONS="-c client_min_messages=warning" PGPASSWORD="$LVX_TESTDB_PASSWORD" "$LVX_TESTDB_PSQL" -X -q \
    -v ON_ERROR_STOP=1 -h "$LVX_TESTDB_HOST" -p "$LVX_TESTDB_PORT" -U "$LVX_TESTDB_USER" -d "$1" "${@:2}"
}

# Writes a table-copy session from SOURCE_TABLE into the existing
# DEST_TABLE (appending) with both logons, readable by the user only:
# write_copy_session FILE SOURCE_TABLE DEST_TABLE
# The batch dialog writes passwords scrambled; the throwaway test
# database's password stands in the clear here.
write_copy_session() {
  local file="$1" schema="$LVX_TESTDB_USER"
  logon() {
    printf '[%s]\r\nDatabase=%s\r\nUsername=%s\r\nPassword=%s\r\nPasswordEncrypted=0\r\n' \
      "$1" "$2" "$LVX_TESTDB_USER" "$LVX_TESTDB_PASSWORD"
    printf 'Protocol=Standard\r\nHostname=\r\nPort=\r\nUseUnicode=-1\r\n'
  }
  (
    umask 077
    {
      printf '[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n'
      printf 'SourceSchema=%s\r\nSourceTable=%s\r\n' "$schema" "$2"
      printf 'DestSchema=%s\r\nDestTable=%s\r\nLoadType=0\r\n' "$schema" "$3"
      logon SourceDB "$LVX_TESTDB_SOURCE_DSN"
      logon TargetDB "$LVX_TESTDB_TARGET_DSN"
    } >"$file"
  )
}
