// Placeholder so that a library without sources yet is still a valid target.
