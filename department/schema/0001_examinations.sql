-- The department's examinations, one row per examination filed in any room.
-- Applied once, inside the transaction that records schema version 1.

CREATE EXTENSION IF NOT EXISTS pg_trgm;

-- The department-wide number: one counter per examination day, raised in
-- the transaction that inserts the examination, so the numbers of a day are
-- unique and without gaps however many rooms file at once.
CREATE TABLE department_day (
    day          date PRIMARY KEY,
    last_number  integer NOT NULL
);

CREATE TABLE examination (
    id                bigserial PRIMARY KEY,
    uuid              uuid NOT NULL UNIQUE,        -- made by the room at filing: the upload's idempotency key
    room              text NOT NULL,               -- the room's short code
    room_sequence     integer NOT NULL,            -- the room's own number within exam_day, as printed in the room; 0: none
    exam_day          date NOT NULL,
    day_number        integer NOT NULL,            -- department-wide number within exam_day
    name              text NOT NULL DEFAULT '',
    sex               smallint NOT NULL DEFAULT 0, -- 0 unknown, 1 male, 2 female
    age               text NOT NULL DEFAULT '',
    age_unit          smallint NOT NULL DEFAULT 0, -- 0 岁, 1 月, 2 天
    address_title     smallint NOT NULL DEFAULT 0, -- 0 地址, 1 住院号, 2 门诊号, 3 床号, 4 部位
    address           text NOT NULL DEFAULT '',
    department        text NOT NULL DEFAULT '',    -- the referring department
    exam_time         timestamp NOT NULL,          -- local time of the room, as filed
    referring_doctor  text NOT NULL DEFAULT '',
    examining_doctor  text NOT NULL DEFAULT '',
    findings          text NOT NULL DEFAULT '',
    impression        text NOT NULL DEFAULT '',
    remark            text NOT NULL DEFAULT '',
    patient_id        text NOT NULL DEFAULT '',
    accession_number  text NOT NULL DEFAULT '',
    study_uid         text NOT NULL DEFAULT '',
    revision          integer NOT NULL DEFAULT 1,  -- raised by every change; changes are conditional on it
    created_at        timestamptz NOT NULL DEFAULT now(),
    updated_at        timestamptz NOT NULL DEFAULT now(),
    deleted_at        timestamptz,                 -- soft delete: kept for the audit and a restore
    deleted_by        text,
    -- Every text a keyword search looks at, for the trigram index.
    search_text       text GENERATED ALWAYS AS (
        name || ' ' || age || ' ' || address || ' ' || department || ' ' || referring_doctor || ' '
        || examining_doctor || ' ' || findings || ' ' || impression || ' ' || remark) STORED,
    UNIQUE (exam_day, day_number)
);

CREATE INDEX examination_time ON examination (exam_time);
CREATE INDEX examination_day ON examination (exam_day);
-- Not unique: a room that starts a new file pair counts from 1 again.
CREATE INDEX examination_room ON examination (room, room_sequence);
CREATE INDEX examination_search ON examination USING gin (search_text gin_trgm_ops);
CREATE INDEX examination_name ON examination USING gin (name gin_trgm_ops);

-- Pictures apart from the rows the tree and the counts read; JPEG bytes do
-- not compress, so they are stored out of line as they are.
CREATE TABLE examination_picture (
    examination_id  bigint NOT NULL REFERENCES examination (id) ON DELETE CASCADE,
    position        smallint NOT NULL DEFAULT 0,
    jpeg            bytea NOT NULL,
    PRIMARY KEY (examination_id, position)
);
ALTER TABLE examination_picture ALTER COLUMN jpeg SET STORAGE EXTERNAL;
