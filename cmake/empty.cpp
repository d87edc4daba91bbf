// Placeholder translation unit for a deliverable whose sources are not written yet.
