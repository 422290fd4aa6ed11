-- The DB2 catalog as the program reads it, emulated over PostgreSQL's own
-- catalog for the test database: the SYSIBM and SYSCAT views in DB2's shape
-- with DB2's type names, the TIMESTAMP_FORMAT function, and domains for the
-- DB2 type names PostgreSQL lacks. Loaded into each test database.
--
-- Names stand in lower case, so unquoted SQL (sysibm.sysdummy1, syscat.COLUMNS)
-- finds them as it finds them on DB2; user schemas keep their exact names.

SET client_min_messages = warning;

-- DB2 type names as domains (no lengths: PostgreSQL domains take none).
CREATE DOMAIN public.double AS double precision;
CREATE DOMAIN public.clob AS text;
CREATE DOMAIN public.dbclob AS text;
CREATE DOMAIN public.nclob AS text;
CREATE DOMAIN public.blob AS bytea;
-- DECFLOAT(34); SYSCAT.COLUMNS gives its LENGTH in bytes (16).
CREATE DOMAIN public.decfloat AS numeric;
-- CHARACTER(n) and VARCHAR(n) FOR BIT DATA: DB2 lists them as CHARACTER and
-- VARCHAR with CODEPAGE 0. A domain named so stands for one length; add one
-- of the same form for another length.
CREATE DOMAIN public."CHARACTER(16) FOR BIT DATA" AS bytea CHECK (octet_length(VALUE) = 16);
CREATE DOMAIN public."VARCHAR(64) FOR BIT DATA" AS bytea CHECK (octet_length(VALUE) <= 64);

CREATE SCHEMA sysibm;
CREATE SCHEMA syscat;
GRANT USAGE ON SCHEMA sysibm, syscat TO PUBLIC;

-- A schema's name as DB2 shows it: the emulation's own schemas in upper case.
CREATE FUNCTION sysibm.db2_schema(name) RETURNS varchar(128)
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CASE WHEN $1 IN ('sysibm', 'syscat') THEN upper($1) ELSE $1::text END
$$;

-- Schemas the catalog views leave out (PostgreSQL's own).
CREATE FUNCTION sysibm.is_system_schema(name) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT $1 IN ('pg_catalog', 'information_schema') OR $1 LIKE 'pg\_toast%' OR $1 LIKE 'pg\_temp%'
$$;

-- The length of a FOR BIT DATA domain ("VARCHAR(64) FOR BIT DATA"), else null.
CREATE FUNCTION sysibm.bit_data_length(oid) RETURNS integer
LANGUAGE sql STABLE STRICT AS $$
  SELECT (regexp_match(t.typname, '^(?:CHARACTER|VARCHAR)\(([0-9]+)\) FOR BIT DATA$'))[1]::integer
  FROM pg_type t WHERE t.oid = $1 AND t.typtype = 'd'
$$;

-- The DB2 name of a column type.
CREATE FUNCTION sysibm.db2_typename(oid) RETURNS varchar(128)
LANGUAGE sql STABLE STRICT AS $$
  SELECT CASE
    WHEN sysibm.bit_data_length(t.oid) IS NOT NULL THEN split_part(t.typname::text, '(', 1)
    WHEN n.nspname = 'public' AND t.typname IN ('double', 'clob', 'dbclob', 'blob', 'decfloat') THEN upper(t.typname)
    -- DB2 keeps NCLOB as its synonym DBCLOB.
    WHEN n.nspname = 'public' AND t.typname = 'nclob' THEN 'DBCLOB'
    ELSE CASE coalesce(b.typname, t.typname)
      WHEN 'int2' THEN 'SMALLINT' WHEN 'int4' THEN 'INTEGER' WHEN 'int8' THEN 'BIGINT'
      WHEN 'numeric' THEN 'DECIMAL' WHEN 'float4' THEN 'REAL' WHEN 'float8' THEN 'DOUBLE'
      WHEN 'bpchar' THEN 'CHARACTER' WHEN 'varchar' THEN 'VARCHAR' WHEN 'name' THEN 'VARCHAR'
      WHEN 'text' THEN 'CLOB' WHEN 'bytea' THEN 'BLOB' WHEN 'bool' THEN 'BOOLEAN'
      WHEN 'date' THEN 'DATE' WHEN 'time' THEN 'TIME'
      WHEN 'timestamp' THEN 'TIMESTAMP' WHEN 'timestamptz' THEN 'TIMESTAMP'
      WHEN 'xml' THEN 'XML'
      ELSE upper(coalesce(b.typname, t.typname)::text) END
    END
  FROM pg_type t
  JOIN pg_namespace n ON n.oid = t.typnamespace
  LEFT JOIN pg_type b ON t.typtype = 'd' AND b.oid = t.typbasetype
  WHERE t.oid = $1
$$;

-- LENGTH of SYSCAT.COLUMNS: characters of a text type, precision of a
-- decimal, bytes of the other types (DECFLOAT: 8 or 16).
CREATE FUNCTION sysibm.db2_length(oid, integer) RETURNS integer
LANGUAGE sql STABLE STRICT AS $$
  SELECT CASE WHEN sysibm.bit_data_length($1) IS NOT NULL THEN sysibm.bit_data_length($1)
  ELSE CASE sysibm.db2_typename($1)
    WHEN 'CHARACTER' THEN CASE WHEN $2 >= 4 THEN $2 - 4 ELSE 1 END
    WHEN 'VARCHAR' THEN CASE WHEN $2 >= 4 THEN $2 - 4 ELSE 32672 END
    WHEN 'DECIMAL' THEN CASE WHEN $2 >= 4 THEN (($2 - 4) >> 16) & 65535 ELSE 31 END
    WHEN 'SMALLINT' THEN 2 WHEN 'INTEGER' THEN 4 WHEN 'BIGINT' THEN 8
    WHEN 'REAL' THEN 4 WHEN 'DOUBLE' THEN 8 WHEN 'BOOLEAN' THEN 1
    WHEN 'DATE' THEN 4 WHEN 'TIME' THEN 3 WHEN 'TIMESTAMP' THEN 10
    WHEN 'DECFLOAT' THEN 16
    ELSE 1048576 END END
$$;

-- CODEPAGE of SYSCAT.COLUMNS: 1208 for the characters of a UTF-8 database,
-- 1200 for graphic ones, 0 for FOR BIT DATA and every other type.
CREATE FUNCTION sysibm.db2_codepage(oid) RETURNS smallint
LANGUAGE sql STABLE STRICT AS $$
  SELECT (CASE WHEN sysibm.bit_data_length($1) IS NOT NULL THEN 0
    ELSE CASE sysibm.db2_typename($1)
      WHEN 'CHARACTER' THEN 1208 WHEN 'VARCHAR' THEN 1208 WHEN 'CLOB' THEN 1208
      WHEN 'GRAPHIC' THEN 1200 WHEN 'VARGRAPHIC' THEN 1200 WHEN 'DBCLOB' THEN 1200
      ELSE 0 END END)::smallint
$$;

-- SCALE of SYSCAT.COLUMNS: digits after the point of a decimal, fraction
-- digits of a time stamp.
CREATE FUNCTION sysibm.db2_scale(oid, integer) RETURNS smallint
LANGUAGE sql STABLE STRICT AS $$
  SELECT (CASE sysibm.db2_typename($1)
    WHEN 'DECIMAL' THEN CASE WHEN $2 >= 4 THEN ($2 - 4) & 65535 ELSE 0 END
    WHEN 'TIMESTAMP' THEN CASE WHEN $2 >= 0 THEN $2 ELSE 6 END
    ELSE 0 END)::smallint
$$;

-- A column default as DB2 writes it: 'ABC', 42, CURRENT TIMESTAMP.
CREATE FUNCTION sysibm.db2_default(text) RETURNS varchar(254)
LANGUAGE sql IMMUTABLE STRICT AS $$
  WITH e AS (
    SELECT regexp_replace($1, '^\((.*)\)$', '\1') AS x
  ), c AS (
    SELECT regexp_replace(x, '::[a-z_ ]+(\([0-9, ]+\))?$', '') AS x FROM e
  )
  SELECT CASE
    WHEN x ~ '^nextval\(' THEN NULL
    WHEN x ~ '^''-?[0-9.]+''$' THEN btrim(x, '''')
    WHEN upper(x) IN ('CURRENT_TIMESTAMP', 'LOCALTIMESTAMP', 'NOW()') THEN 'CURRENT TIMESTAMP'
    WHEN upper(x) = 'CURRENT_DATE' THEN 'CURRENT DATE'
    WHEN upper(x) IN ('CURRENT_TIME', 'LOCALTIME') THEN 'CURRENT TIME'
    ELSE x END
  FROM c
$$;

CREATE VIEW sysibm.sysdummy1 AS
  SELECT 'Y'::char(1) AS ibmreqd, current_schema()::varchar(128) AS current;

CREATE VIEW syscat.schemata AS
  SELECT sysibm.db2_schema(n.nspname) AS schemaname,
         pg_get_userbyid(n.nspowner)::varchar(128) AS owner,
         pg_get_userbyid(n.nspowner)::varchar(128) AS definer,
         obj_description(n.oid, 'pg_namespace')::varchar(254) AS remarks
  FROM pg_namespace n
  WHERE NOT sysibm.is_system_schema(n.nspname);

-- The base table IBM tells applications not to read, and which a DBA may
-- deny them: the test user may not read it. Applications read
-- SYSCAT.SCHEMATA.
CREATE VIEW sysibm.sysschemata AS
  SELECT schemaname AS name, owner, definer, remarks FROM syscat.schemata;

-- Every version an instance ran, in no particular order: this one was
-- upgraded from 6.1 to 11.5.8, and the driver reports the latter.
CREATE VIEW sysibm.sysversions AS
  SELECT * FROM (VALUES
    (6010000, timestamp '1999-06-01 00:00:00', 'LVX'::varchar(128)),
    (11050800, timestamp '2023-01-01 00:00:00', 'LVX'::varchar(128)))
    AS v(versionnumber, version_timestamp, authid);

CREATE VIEW syscat.tables AS
  SELECT sysibm.db2_schema(n.nspname) AS tabschema,
         c.relname::varchar(128) AS tabname,
         pg_get_userbyid(c.relowner)::varchar(128) AS owner,
         (CASE c.relkind WHEN 'v' THEN 'V' WHEN 'm' THEN 'S' ELSE 'T' END)::char(1) AS type,
         'N'::char(1) AS status,
         (-1)::bigint AS card,
         c.relnatts::smallint AS colcount,
         obj_description(c.oid, 'pg_class')::varchar(254) AS remarks
  FROM pg_class c
  JOIN pg_namespace n ON n.oid = c.relnamespace
  WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')
    AND NOT sysibm.is_system_schema(n.nspname);

CREATE VIEW syscat.columns AS
  SELECT sysibm.db2_schema(n.nspname) AS tabschema,
         c.relname::varchar(128) AS tabname,
         a.attname::varchar(128) AS colname,
         (row_number() OVER (PARTITION BY a.attrelid ORDER BY a.attnum) - 1)::smallint AS colno,
         'SYSIBM'::varchar(128) AS typeschema,
         sysibm.db2_typename(a.atttypid) AS typename,
         sysibm.db2_length(a.atttypid, a.atttypmod) AS length,
         sysibm.db2_scale(a.atttypid, a.atttypmod) AS scale,
         sysibm.db2_default(pg_get_expr(d.adbin, d.adrelid)) AS "DEFAULT",
         (CASE WHEN a.attnotnull THEN 'N' ELSE 'Y' END)::char(1) AS nulls,
         array_position(pk.conkey, a.attnum)::smallint AS keyseq,
         (CASE WHEN a.attidentity = 'a' OR a.attgenerated = 's' THEN 'A'
               WHEN a.attidentity = 'd' THEN 'D' ELSE ' ' END)::char(1) AS generated,
         (CASE WHEN a.attidentity IN ('a', 'd') THEN 'Y' ELSE 'N' END)::char(1) AS identity,
         sysibm.db2_codepage(a.atttypid) AS codepage,
         col_description(c.oid, a.attnum)::varchar(254) AS remarks
  FROM pg_attribute a
  JOIN pg_class c ON c.oid = a.attrelid
  JOIN pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
  LEFT JOIN pg_constraint pk ON pk.conrelid = c.oid AND pk.contype = 'p'
  WHERE a.attnum > 0 AND NOT a.attisdropped
    AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
    AND NOT sysibm.is_system_schema(n.nspname);

CREATE VIEW syscat.indexcoluse AS
  SELECT sysibm.db2_schema(ni.nspname) AS indschema,
         ic.relname::varchar(128) AS indname,
         a.attname::varchar(128) AS colname,
         k.n::smallint AS colseq,
         -- INCLUDE columns follow the key columns with COLORDER 'I'.
         (CASE WHEN k.n > i.indnkeyatts THEN 'I'
               WHEN (i.indoption[k.n - 1] & 1) = 1 THEN 'D' ELSE 'A' END)::char(1) AS colorder
  FROM pg_index i
  JOIN pg_class ic ON ic.oid = i.indexrelid
  JOIN pg_namespace ni ON ni.oid = ic.relnamespace
  CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, n)
  JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum
  WHERE NOT sysibm.is_system_schema(ni.nspname);

CREATE VIEW syscat.indexes AS
  SELECT sysibm.db2_schema(ni.nspname) AS indschema,
         ic.relname::varchar(128) AS indname,
         sysibm.db2_schema(n.nspname) AS tabschema,
         c.relname::varchar(128) AS tabname,
         (SELECT string_agg((CASE u.colorder WHEN 'D' THEN '-' ELSE '+' END) || u.colname, '' ORDER BY u.colseq)
            FROM syscat.indexcoluse u
            WHERE u.indschema = sysibm.db2_schema(ni.nspname) AND u.indname = ic.relname
              AND u.colorder <> 'I')::varchar(640) AS colnames,
         (CASE WHEN i.indisprimary THEN 'P' WHEN i.indisunique THEN 'U' ELSE 'D' END)::char(1) AS uniquerule,
         -- key and INCLUDE columns; the key alone of a unique index
         i.indnatts::smallint AS colcount,
         (CASE WHEN i.indisunique THEN i.indnkeyatts ELSE -1 END)::smallint AS unique_colcount,
         'REG'::varchar(4) AS indextype
  FROM pg_index i
  JOIN pg_class ic ON ic.oid = i.indexrelid
  JOIN pg_namespace ni ON ni.oid = ic.relnamespace
  JOIN pg_class c ON c.oid = i.indrelid
  JOIN pg_namespace n ON n.oid = c.relnamespace
  WHERE NOT sysibm.is_system_schema(n.nspname);

-- TIMESTAMP_FORMAT(text, format [, locale]) as strict as DB2's: a format
-- holds only DB2's elements and the separators - . / , ' ; : and blank;
-- anything else (an underscore, a letter that starts no element) is refused
-- with SQLSTATE 22007. The locale gives the language of month, day and
-- AM/PM names: English only here. Elements PostgreSQL names otherwise are
-- renamed (NNNNNN and a bare FF are microseconds; FF7 to FF12 are cut to
-- microseconds). As DB2, it refuses a value with characters the format
-- does not take (a "Z" after the seconds), with SQLSTATE 22007: the value
-- must have the format's shape, a number for each numeric element, letters
-- for each name and a separator for each separator.
CREATE FUNCTION public.timestamp_format(value text, format text, locale text) RETURNS timestamp
LANGUAGE plpgsql STABLE STRICT AS $$
DECLARE
  elements CONSTANT text[] := ARRAY['NNNNNN', 'SSSSS', 'MONTH', 'HH24', 'HH12', 'YYYY', 'RRRR', 'A.M.', 'P.M.',
    'FF10', 'FF11', 'FF12', 'FF1', 'FF2', 'FF3', 'FF4', 'FF5', 'FF6', 'FF7', 'FF8', 'FF9', 'DDD', 'YYY', 'MON',
    'DAY', 'HH', 'MI', 'SS', 'MM', 'DD', 'DY', 'YY', 'RR', 'AM', 'PM', 'FF', 'CC', 'J', 'Y'];
  separators CONSTANT text := '-./,'';: ';
  f CONSTANT text := upper(format);
  pg text := '';
  shape text := '';
  i integer := 1;
  found text;
  e text;
  v text := value;
BEGIN
  IF locale !~ '^en(_[A-Z]{2})?$' THEN
    RAISE EXCEPTION 'TIMESTAMP_FORMAT: locale "%" is not known here', locale USING ERRCODE = '22007';
  END IF;
  WHILE i <= length(f) LOOP
    found := NULL;
    FOREACH e IN ARRAY elements LOOP
      IF substr(f, i, length(e)) = e THEN
        found := e;
        EXIT;
      END IF;
    END LOOP;
    IF found ~ '^FF([7-9]|1[0-2])$' THEN
      v := regexp_replace(v, '([.,:][0-9]{6})[0-9]+', '\1');
    END IF;
    IF found IS NOT NULL THEN
      pg := pg || CASE WHEN found IN ('NNNNNN', 'FF') OR found ~ '^FF([7-9]|1[0-2])$' THEN 'US' ELSE found END;
      shape := shape || CASE WHEN found IN ('MONTH', 'MON', 'DAY', 'DY') THEN '[A-Za-z]+'
                             WHEN found IN ('AM', 'PM') THEN '[AaPp][Mm]'
                             WHEN found IN ('A.M.', 'P.M.') THEN '[AaPp]\.[Mm]\.'
                             ELSE '[0-9]+' END;
      i := i + length(found);
    ELSIF strpos(separators, substr(f, i, 1)) > 0 THEN
      pg := pg || substr(f, i, 1);
      shape := shape || '[-./,'';: ]';
      i := i + 1;
    ELSE
      RAISE EXCEPTION 'TIMESTAMP_FORMAT: invalid format string "%" at "%"', format, substr(format, i)
        USING ERRCODE = '22007';
    END IF;
  END LOOP;
  IF v !~ ('^\s*' || shape || '\s*$') THEN
    RAISE EXCEPTION 'TIMESTAMP_FORMAT: the value "%" does not match the format "%"', value, format
      USING ERRCODE = '22007';
  END IF;
  RETURN to_timestamp(v, pg)::timestamp;
END
$$;
CREATE FUNCTION public.timestamp_format(value text, format text) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $$ SELECT public.timestamp_format(value, format, 'en_US') $$;
CREATE FUNCTION public.timestamp_format(value text) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $$ SELECT value::timestamp $$;

GRANT SELECT ON ALL TABLES IN SCHEMA sysibm, syscat TO PUBLIC;
REVOKE SELECT ON sysibm.sysschemata FROM PUBLIC;

-- Time stamps travel without a zone; keep the server's interpretation fixed.
DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET timezone = ''UTC''', current_database()); END $$;
