-- Counting a day, a month or a year reads this index alone: deleted
-- examinations are not in it, so no row has to be visited to leave them out.
CREATE INDEX examination_live_day ON examination (exam_day) WHERE deleted_at IS NULL;
