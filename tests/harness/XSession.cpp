// Real-X test harness (placeholder until the harness lands).
